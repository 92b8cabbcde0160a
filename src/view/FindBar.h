// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>
#include <QTimer>

#include <memory>
#include <string>

namespace ostrane {

class TextSearch;
class TextView;

// Finding text in a view: Ctrl+F opens this field over the bottom left of the view. Typing
// finds the text from the top left of the view on; Enter and F3 find the next occurrence,
// Shift+F3 the previous one, wrapping around; Escape closes the field and gives the focus back
// to the view. Letter case is ignored. What is found is selected and scrolled into view; when
// nothing is, the field turns red, screen readers are told "Introuvable", and the view stays as
// it was. A search through a long text goes on between the window's events, a slice at a time;
// a new one stops it.
class FindBar : public QLineEdit {
    Q_OBJECT

public:
    explicit FindBar(TextView* view);
    ~FindBar() override;

    void open();
    void findNext();
    void findPrevious();
    // The text asked for is nowhere in the view's text.
    bool notFound() const { return notFound_; }
    // Shown while the text asked for is nowhere, for screen readers; none before it first is.
    QWidget* notice() const { return notice_; }
    // A search is still going on.
    bool searching() const { return search_ != nullptr; }
    // Stops the search going on, if any: the view's text is about to change.
    void stopSearch();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Finds from `from` on, or before it; selects and shows what is found. `find` runs
    // `findFrom` through runHandler, as `keyPressEvent` runs `onKeyPress`.
    void find(std::size_t from, bool forward);
    void findFrom(std::size_t from, bool forward);
    // Searches on for a slice of time; shows the result once there is one, else goes on later.
    void searchOn();
    void onKeyPress(QKeyEvent* event);
    void setNotFound(bool notFound);
    void place();

    TextView* view_;
    QWidget* port_; // the view's viewport, which the field lies over
    bool notFound_ = false;
    QWidget* notice_ = nullptr;
    std::unique_ptr<TextSearch> search_;
    std::size_t searched_ = 0; // the length of what is searched for
    QTimer* searchLater_;
};

} // namespace ostrane
