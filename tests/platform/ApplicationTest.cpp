#include "platform/Exception.h"
#include "tests/support/ScriptedServices.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(Application, AnErrorThatNoHandlerCatchesIsReportedAndTheProgramGoesOn) {
    ScriptedServices services;
    QPushButton button(QStringLiteral("Go"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, [&clicks] {
        if (++clicks == 1)
            throw Exception(QStringLiteral("Unable to set New Record"));
        throw std::runtime_error("disk full");
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2) << "the button still works after the first error";
    EXPECT_EQ(services.Messages.Errors,
              (QStringList{QStringLiteral("Unable to set New Record"), QStringLiteral("disk full")}));
}
