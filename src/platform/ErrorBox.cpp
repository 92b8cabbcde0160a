/*
 * Shows a failure's message in a box that blocks until it is closed.
 */
#include "platform/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace ostrane {

std::string errorBoxText(std::string message)
{
    // Compared as unsigned, so a last byte of 0xA9 (the end of a UTF-8 "é") also gets the full
    // stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

void showErrorBox(const std::string& message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                    QString::fromUtf8(errorBoxText(message)), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace ostrane
