#pragma once

#include "platform/MessageService.h"

// The platform services in use. The application installs the Qt implementations at start-up;
// tests install doubles. Without an installation, messages go to the standard error stream and
// theme switching accepts every name, so logic can run where no window system exists.
struct PlatformServices {
    IMessageService* Messages = nullptr;
    IStyleManager* Styles = nullptr;
};

PlatformServices& Services();
IMessageService& Messages();
IStyleManager& Styles();

// Installs services for the lifetime of the guard and restores the previous ones afterwards.
class ScopedServices {
public:
    explicit ScopedServices(const PlatformServices& services) : FPrevious(Services()) { Services() = services; }
    ~ScopedServices() { Services() = FPrevious; }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    PlatformServices FPrevious;
};
