// SPDX-FileCopyrightText: 2026 Korrin
// SPDX-License-Identifier: MIT

#include "view/ClipboardText.h"

#include "report/ErrorBox.h"
#include "text/CodePage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <new>

namespace ostrane {

namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");

} // namespace

ClipboardText::ClipboardText(std::shared_ptr<const Document> document, std::size_t from,
                             std::size_t to)
    : document_(std::move(document)),
      from_(from),
      to_(to)
{
}

QStringList ClipboardText::formats() const
{
    return {kPlainText, kUtf8Text};
}

bool ClipboardText::hasFormat(const QString& mimeType) const
{
    return mimeType == kPlainText || mimeType == kUtf8Text;
}

QVariant ClipboardText::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (!hasFormat(mimeType))
        return {};
    const std::string_view bytes = document_->text().substr(from_, to_ - from_);
    const CodePage page = document_->codePage();
    try {
        if (type.id() == QMetaType::QByteArray) {
            QByteArray utf8(qsizetype(utf8Size(bytes, page)), Qt::Uninitialized);
            toUtf8(bytes, page, utf8.data());
            return utf8;
        }
        QString text(qsizetype(utf16Size(bytes)), Qt::Uninitialized);
        toUtf16(bytes, page, reinterpret_cast<char16_t*>(text.data()));
        return text;
    } catch (const std::bad_alloc&) {
        // Asked by the window system on another program's behalf, in the middle of Qt's own
        // work: the program answers with nothing, and reports the failure once Qt's event loop
        // comes back to it. One paste may ask for the text in several formats in turn; the user
        // hears of it once.
        if (!failurePending_) {
            failurePending_ = true;
            QTimer::singleShot(
                0, QCoreApplication::instance(),
                [self = QPointer<const ClipboardText>(this), failure = std::current_exception()] {
                    if (self)
                        self->failurePending_ = false;
                    runHandler([&] { std::rethrow_exception(failure); });
                });
        }
        return {};
    }
}

} // namespace ostrane
