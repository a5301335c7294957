#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>

// What the benchmarks keep for the whole run and that holds widgets or windows has to go while the
// application object still exists: freeing a widget after it is gone crashes at exit.
class BenchTeardown {
public:
    using Id = int;
    // Runs the step when the benchmarks have finished, unless Cancel is called first.
    static Id AtEnd(std::function<void()> step) {
        const Id id = ++NextId();
        Steps()[id] = std::move(step);
        return id;
    }
    static void Cancel(Id id) { Steps().erase(id); }
    // The steps run newest first, as static objects would be destroyed.
    static void RunAll() {
        while (!Steps().empty()) {
            const auto newest = std::prev(Steps().end());
            const std::function<void()> step = std::move(newest->second);
            Steps().erase(newest);
            step();
        }
    }

private:
    static std::map<Id, std::function<void()>>& Steps() {
        static std::map<Id, std::function<void()>> steps;
        return steps;
    }
    static Id& NextId() {
        static Id id = 0;
        return id;
    }
};

// One T for the whole run, made at first use and freed before the application object.
template <typename T> T& BenchFixture() {
    static T* made = nullptr;
    if (!made) {
        made = new T;
        BenchTeardown::AtEnd([] {
            delete made;
            made = nullptr;
        });
    }
    return *made;
}

// The benchmarks that need windows run them offscreen unless told otherwise.
inline int RunWidgetBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchTeardown::RunAll();
    return 0;
}
