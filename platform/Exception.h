#pragma once

#include <QString>
#include <exception>
#include <string>

// The program's failures: an exception that carries the message the operator is shown. The application's
// event dispatch is the one place that catches them and reports them.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toStdString()) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

// A text that should have been a whole number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    static EConvertError NotAnInteger(const QString& text) {
        return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
};
