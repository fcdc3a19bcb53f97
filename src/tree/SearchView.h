#pragma once

#include "tree/Node.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;

namespace quenlark {

class ImageButton;

// The search field above an outline (and above the video list): icon, one-line text field with
// the placeholder "Search", clear button. It searches nothing itself: half a second after the
// user's last edit it hands the text to the controller registered for its target.
class SearchView : public QWidget {
    Q_OBJECT
public:
    static constexpr int debounceMsecs = 500;

    SearchView();

    QLabel* const iconView;
    QLineEdit* const textView;
    ImageButton* const clearButton;
    // The debounce of the user's edits.
    QTimer* const sub;
    SearchTarget searchTarget = SearchTarget::none;
    // Whether the controller below shows the results of this field's search: set by the search
    // of a text, cleared by that of the empty text and as soon as code empties the field.
    bool searching = false;

    // Records the mode the text puts the outline in and passes the text on.
    void search(const QString& text);
    // Empties a non-empty field and searches the empty text at once; an empty field stays as it is.
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString _pendingText;
};

} // namespace quenlark
