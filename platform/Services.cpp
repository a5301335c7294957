#include "platform/Services.h"

#include <QTextStream>

namespace {

class StderrMessages final : public IMessageService {
public:
    void ShowMessage(const QString& text) override { QTextStream(stderr) << text << '\n'; }
    void ShowError(const QString& text) override { QTextStream(stderr) << "Error: " << text << '\n'; }
    bool Confirm(const QString& question) override {
        QTextStream(stderr) << question << " (answered no)\n";
        return false;
    }
};

class NameOnlyStyles final : public IStyleManager {
public:
    bool TrySetStyle(const QString& name) override {
        FActive = name;
        return true;
    }
    QString ActiveStyle() const override { return FActive; }

private:
    QString FActive = QStringLiteral("Windows");
};

} // namespace

PlatformServices& Services() {
    static PlatformServices services;
    return services;
}

IMessageService& Messages() {
    static StderrMessages fallback;
    auto* installed = Services().Messages;
    return installed ? *installed : fallback;
}

IStyleManager& Styles() {
    static NameOnlyStyles fallback;
    auto* installed = Services().Styles;
    return installed ? *installed : fallback;
}
