// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/FindBar.h"

#include "report/ErrorBox.h"
#include "text/CodePage.h"
#include "text/Find.h"
#include "view/TextView.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace ostrane {

namespace {

// A search reads its text a block at a time, and gives the window back after a slice of time,
// so that typing, scrolling and painting go on while it runs through a long text.
constexpr std::size_t kSearchBlock = std::size_t{1} << 20;
constexpr qint64 kSearchSliceMs = 15;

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

FindBar::FindBar(TextView* view)
    : QLineEdit(view),
      view_(view),
      port_(view->viewport()),
      searchLater_(new QTimer(this))
{
    searchLater_->setSingleShot(true);
    connect(searchLater_, &QTimer::timeout, this, [this] { runHandler([this] { searchOn(); }); });
    setPlaceholderText(QStringLiteral("Rechercher"));
    setAccessibleName(QStringLiteral("Rechercher"));
    hide();
    // The viewport's size is final once it is resized itself, after the view's.
    port_->installEventFilter(this);
    connect(this, &QLineEdit::textEdited, this, [this] { find(view_->topLeftOffset(), true); });
    connect(this, &QLineEdit::returnPressed, this, &FindBar::findNext);
}

FindBar::~FindBar() = default;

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
    stopSearch();
    std::string needle;
    if (text().isEmpty()) {
        setNotFound(false);
        return;
    }
    const CodePage page = view_->document().codePage();
    if (!toViewBytes(text(), page, needle)) {
        setNotFound(true);
        return;
    }
    search_ = std::make_unique<TextSearch>(view_->document().text(), needle, from, forward, page);
    searched_ = needle.size();
    searchOn();
}

void FindBar::searchOn()
{
    QElapsedTimer slice;
    slice.start();
    while (!search_->step(kSearchBlock)) {
        if (slice.elapsed() >= kSearchSliceMs) {
            searchLater_->start(0);
            return;
        }
    }
    const std::size_t found = search_->found();
    search_.reset();
    // What is found is told as the view's new selection.
    setNotFound(found == std::string_view::npos);
    if (!notFound_)
        view_->showFound(found, found + searched_);
}

void FindBar::stopSearch()
{
    searchLater_->stop();
    search_.reset();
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
        stopSearch();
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
