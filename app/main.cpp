#include "data/ConnectionConfig.h"
#include "data/TDM1.h"
#include "platform/Exception.h"
#include "platform/Services.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString connectionString = ConnectionConfig::ReadConnectionString();
    DM1 = new TDM1([connectionString] { return connectionString; }, &app);
    try {
        DM1->DataModuleCreate();
    } catch (const Exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Quiremark"), error.Message());
    }
    QLabel window(QStringLiteral("%1 songs").arg(DM1->SongQuery->RecordCount()));
    window.setWindowTitle(QStringLiteral("Quiremark"));
    window.resize(1043, 598);
    window.show();
    return app.exec();
}
