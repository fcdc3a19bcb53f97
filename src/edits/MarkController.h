#pragma once

#include "toolkit/ViewController.h"

#include <common/Container.h>
#include <data/Records.h>

#include <QDateTime>
#include <QList>
#include <QPointer>

class QLineEdit;
class QPushButton;
class QWidget;

namespace Data {
class Repository;
class Schema;
} // namespace Data

namespace quenlark {

class Changes;
class NSCheckBox;
class NSLabel;

// The mark-by-time dialog: marks as watched every unwatched video published more than the chosen
// number of hours ago, showing first how many that is. Five check boxes act as one group.
class MarkController : public ViewController {
    Q_OBJECT
public:
    MarkController();

    Common::Dependency<Data::Repository> _repository;
    Common::Dependency<Data::Schema> _schema;
    Common::Dependency<Changes> _changes;
    QPointer<NSLabel> titleLabel;
    QPointer<NSLabel> countLabel;
    QPointer<QWidget> optionBox;
    QPointer<QWidget> stackView;
    QPointer<NSCheckBox> option1;
    QPointer<NSCheckBox> option2;
    QPointer<NSCheckBox> option3;
    QPointer<NSCheckBox> option4;
    QPointer<NSCheckBox> option5;
    QPointer<QWidget> separator;
    QPointer<QPushButton> doneButton;
    QPointer<QPushButton> cancelButton;
    QPointer<QLineEdit> dummyText;
    // The tag (1 to 5) of the chosen option; any other value chooses no videos.
    int selectedItem = 1;

    // The hours of each tag, 0 for a tag outside 1 to 5.
    static int hours(int tag);
    // The unwatched videos published strictly before `now` minus the hours, in the order stored;
    // none when the database fails.
    QList<Data::Video> videos(int olderThan, const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
    void updateCount();
    void selectOption(NSCheckBox* clicked);
    void markVideos();

    void handleOptionClick();
    void handleDoneClick();
    void handleCancelClick();

    void appearanceChanged() override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupViews();
    void setupLayout();
    void closeWindow();
    QList<NSCheckBox*> options() const;
    QList<Data::Video> chosenVideos() const;
};

} // namespace quenlark
