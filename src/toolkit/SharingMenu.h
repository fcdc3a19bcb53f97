#pragma once

#include <QRect>
#include <QString>
#include <QUrl>

class QMenu;
class QWidget;

namespace quenlark {

// The small menu that offers a text for sharing, since the desktop has no sharing picker: "Copy"
// puts it on the clipboard as plain text, "E-mail" opens a new message in the mail program with
// the text as its body. The menu is named "SharingMenu", its items "copy" and "email".
QMenu* makeSharingMenu(const QString& text, QWidget* parent = nullptr);
// Opens that menu beside the right edge of `rect` (in `view`'s coordinates) without waiting for
// it; the menu deletes itself once it has closed.
QMenu* showSharingMenu(const QString& text, QWidget* view, const QRect& rect);
// A "mailto:" address with no recipient whose body is the text, percent-encoded.
QUrl mailURL(const QString& body);

} // namespace quenlark
