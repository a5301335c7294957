#pragma once

#include "platform/Interfaces.h"

// The program's themes: the plain look "Windows" and 21 of its own, each a Qt style with a palette,
// switched for every window at once.
class TStyleManager final : public IStyleManager {
public:
    TStyleManager();
    bool TrySetStyle(const QString& name) override;
    QString ActiveStyle() const override { return FActive; }
    QStringList StyleNames() const override;

private:
    QString FActive;
};
