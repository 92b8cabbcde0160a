#include "view/FindBar.h"

#include "report/ErrorBox.h"
#include "text/Cp437.h"
#include "text/Find.h"
#include "view/TextView.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace ostrane {

namespace {

// The code page 437 bytes of what was typed; false when a character has none, in either case.
bool toCp437(const QString& typed, std::string& bytes)
{
    bytes.clear();
    for (const char32_t c : typed.toUcs4()) {
        unsigned char byte = cp437ByteOf(c);
        if (byte == 0)
            byte = cp437ByteOf(QChar::toLower(c));
        if (byte == 0)
            byte = cp437ByteOf(QChar::toUpper(c));
        if (byte == 0)
            return false;
        bytes += static_cast<char>(byte);
    }
    return true;
}

} // namespace

FindBar::FindBar(TextView* view) : QLineEdit(view), view_(view), port_(view->viewport())
{
    setPlaceholderText(QStringLiteral("Rechercher"));
    setAccessibleName(QStringLiteral("Rechercher"));
    hide();
    // The viewport's size is final once it is resized itself, after the view's.
    port_->installEventFilter(this);
    connect(this, &QLineEdit::textEdited, this, [this] { find(view_->topLeftOffset(), true); });
    connect(this, &QLineEdit::returnPressed, this, &FindBar::findNext);
}

void FindBar::open()
{
    place();
    show();
    raise();
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
}

void FindBar::findNext()
{
    const std::size_t start = view_->selectionStart();
    find(start != view_->selectionEnd() ? start + 1 : view_->topLeftOffset(), true);
}

void FindBar::findPrevious()
{
    const std::size_t start = view_->selectionStart();
    find(start != view_->selectionEnd() ? start : view_->topLeftOffset(), false);
}

void FindBar::find(std::size_t from, bool forward)
{
    // Entered from Qt's signals and shortcuts: a failure is reported here, not thrown into Qt.
    runHandler([&] { findFrom(from, forward); });
}

void FindBar::findFrom(std::size_t from, bool forward)
{
    std::string needle;
    if (text().isEmpty()) {
        setNotFound(false);
        return;
    }
    const std::string_view text = view_->document().text();
    std::size_t found = std::string_view::npos;
    if (toCp437(this->text(), needle))
        found = forward ? ostrane::findNext(text, needle, from)
                        : ostrane::findPrevious(text, needle, from);
    // What is found is told as the view's new selection.
    setNotFound(found == std::string_view::npos);
    if (!notFound_)
        view_->showFound(found, found + needle.size());
}

void FindBar::setNotFound(bool notFound)
{
    notFound_ = notFound;
    QPalette colours; // the application's
    if (notFound)
        colours.setColor(QPalette::Base, QColor(255, 102, 102));
    setPalette(colours);
    // Screen readers read the description with the field. A notice, which draws nothing, is
    // shown as nothing is found: they say it as it appears, as they would not say a new
    // description.
    setAccessibleDescription(notFound ? QStringLiteral("Introuvable") : QString());
    if (notFound && !notice_) {
        notice_ = new QWidget(this);
        notice_->resize(0, 0);
        notice_->setAccessibleName(QStringLiteral("Introuvable"));
    }
    if (notice_)
        notice_->setVisible(notFound);
}

void FindBar::keyPressEvent(QKeyEvent* event)
{
    runHandler([&] { onKeyPress(event); });
}

void FindBar::onKeyPress(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        view_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Ctrl+C with nothing selected in the field copies what was found.
    if (event->matches(QKeySequence::Copy) && !hasSelectedText()) {
        view_->copy();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == port_ && event->type() == QEvent::Resize)
        place();
    return QLineEdit::eventFilter(watched, event);
}

void FindBar::place()
{
    const QRect port = port_->geometry();
    const int width = std::min(port.width(), 30 * fontMetrics().averageCharWidth());
    const int height = sizeHint().height();
    setGeometry(port.left(), port.bottom() + 1 - height, width, height);
}

} // namespace ostrane
