// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "report/ErrorBox.h"

#include "AppInfo.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

namespace ostrane {

namespace {

// A run of more than this many characters without a blank, such as a deep path, gets places
// where a line may break: after each '/', and every this many characters without one. Shorter
// runs are left as they are, so the text copied from the box is the message itself.
constexpr qsizetype kLongestUnbroken = 40;
constexpr QChar kBreak(0x200B); // zero-width space

QString wrappable(const QString& text)
{
    QString out;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace())
            continue;
        const QStringView run = QStringView(text).sliced(runStart, i - runStart);
        if (run.size() <= kLongestUnbroken) {
            out += run;
        } else {
            qsizetype sinceBreak = 0;
            for (const QChar ch : run) {
                out += ch;
                if (ch == QLatin1Char('/') || ++sinceBreak == kLongestUnbroken) {
                    out += kBreak;
                    sinceBreak = 0;
                }
            }
        }
        if (i < text.size())
            out += text[i];
        runStart = i + 1;
    }
    return out;
}

// The box belongs to the window the user is at: the active one or, when none has the focus (a
// window just shown, which the desktop may not activate), a visible window of the program.
QWidget* owner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto shown = std::find_if(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->isVisible() && window->windowType() == Qt::Window;
    });
    return shown == windows.end() ? nullptr : *shown;
}

// The message as it is, without the places to break it, for screen readers: the box's value and
// its label's name.
const char* const kMessage = "ostraneMessage";

class ErrorBoxAccessible : public QAccessibleWidget {
public:
    explicit ErrorBoxAccessible(QMessageBox* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value || t == QAccessible::Description)
            return widget()->property(kMessage).toString();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* errorBoxAccessible(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    auto* box = qobject_cast<QMessageBox*>(object);
    return box && box->property(kMessage).isValid() ? new ErrorBoxAccessible(box) : nullptr;
}

} // namespace

std::string errorBoxText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    std::string shown;
    shown.reserve(message.size());
    for (const char ch : message) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += ch;
            continue;
        }
        static const char hex[] = "0123456789ABCDEF";
        switch (ch) {
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        case '\t': shown += "\\t"; break;
        default:
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        }
    }
    return shown;
}

void showErrorBox(const std::string& message)
{
    const QString text = QString::fromUtf8(errorBoxText(message));
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), wrappable(text),
                    QMessageBox::Ok, owner());
    box.setTextFormat(Qt::PlainText);
    // Qt calls the factory only to describe an object, which nothing asks while no assistive
    // technology listens.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(errorBoxAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    box.setProperty(kMessage, text);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(text);
    box.exec();
}

} // namespace ostrane
