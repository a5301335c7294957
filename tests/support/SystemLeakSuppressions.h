#pragma once

// The media system's and the window system's libraries keep what they set up when they start (device
// probing, the sound server's connection, the video windows' surfaces, font caches) until the process ends;
// the leak checker of sanitizer builds is told to leave them alone. Include this in one file of a test
// program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgstreamer-1.0.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libpulse.so\n"
           "leak:libgstvulkan-1.0.so\nleak:vasprintf\nleak:libqoffscreen.so\nleak:QPlatformBackingStore\n"
           "leak:QRasterPaintEngine\nleak:QSurfaceFormat\nleak:QImageData::create\nleak:libsrt-gnutls.so\n"
           "leak:libfontconfig.so\n";
}
