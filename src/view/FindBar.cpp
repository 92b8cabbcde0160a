#include "view/FindBar.h"

#include "report/ErrorBox.h"
#include "text/CodePage.h"
#include "text/Find.h"
#include "view/TextView.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace ostrane {

namespace {

// The bytes of view text in `page` that show what was typed; false when a character has none,
// in either case.
bool toViewBytes(const QString& typed, CodePage page, std::string& bytes)
{
    bytes.clear();
    for (const char32_t c : typed.toUcs4()) {
        int byte = byteOf(page, c);
        if (byte < 0)
            byte = byteOf(page, QChar::toLower(c));
        if (byte < 0)
            byte = byteOf(page, QChar::toUpper(c));
        if (byte < 0)
            return false;
        bytes += static_cast<char>(byte);
    }
    return true;
}

} // namespace

FindBar::FindBar(TextView* view) : QLineEdit(view), view_(view), port_(view->viewport())
{
    setPlaceholderText(QStringLiteral("Rechercher"));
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
    const Document& document = view_->document();
    const CodePage page = document.codePage();
    std::size_t found = std::string_view::npos;
    if (toViewBytes(this->text(), page, needle))
        found = forward ? ostrane::findNext(document.text(), needle, from, page)
                        : ostrane::findPrevious(document.text(), needle, from, page);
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
