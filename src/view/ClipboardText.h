// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#pragma once

#include "text/Document.h"

#include <QMimeData>

#include <cstddef>
#include <memory>

namespace ostrane {

// A selection put on the clipboard. It keeps the document it came from and turns the selected
// bytes into the characters they show in the document's code page, with LF line ends, only when
// a program asks for them, at the size the answer takes: copying costs no time and no memory
// until someone pastes.
class ClipboardText : public QMimeData {
    Q_OBJECT

public:
    ClipboardText(std::shared_ptr<const Document> document, std::size_t from, std::size_t to);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::shared_ptr<const Document> document_;
    std::size_t from_;
    std::size_t to_;
    // A failure to answer is on its way to the event loop.
    mutable bool failurePending_ = false;
};

} // namespace ostrane
