/*
 * Creates the toolbar's buttons and lays them out in a vertical bar. The buttons are made in the
 * constructor, without a parent, so they exist before there is a view; loading the view gives them
 * their tooltips and makes the bar their parent, which from then on deletes them. One table,
 * looked up by identifier, supplies symbol, size and tooltip. An appearance change recolours the
 * bar and its border here, while the buttons see to their own tint.
 */
#include "mainwindow/ToolbarControllerBase.h"

#include "mainwindow/ToolbarButton.h"
#include "toolkit/Colors.h"
#include "toolkit/Layout.h"

#include <QKeySequence>
#include <QWidget>

namespace quenlark {

namespace {

struct Face {
    QString symbol;
    qreal pointSize;
    QString tooltip;
};

// The title with its keys as this platform writes them (Control here, Command on a Mac).
QString tip(const char* title, QKeyCombination keys)
{
    // On Windows and Linux, "Download New Videos" with Ctrl and D becomes "Download New Videos
    // (Ctrl+D)".
    return QLatin1String(title) + QStringLiteral(" (") + QKeySequence(keys).toString(QKeySequence::NativeText)
        + QLatin1Char(')');
}

// By identifier; the key combinations are text only, the bar takes no keys.
Face face(ToolbarIdentifier id)
{
    switch (id) {
    case ToolbarIdentifier::download:
        return {QStringLiteral("download"), 15, tip("Download New Videos", Qt::CTRL | Qt::Key_D)};
    case ToolbarIdentifier::markAll:
        return {QStringLiteral("mark-all"), 15, tip("Mark All Subscriptions as Watched", Qt::CTRL | Qt::ALT | Qt::Key_Return)};
    case ToolbarIdentifier::markSelected:
        return {QStringLiteral("mark-selected"), 15, tip("Mark Selected Subscriptions as Watched", Qt::CTRL | Qt::Key_Return)};
    case ToolbarIdentifier::create:
        return {QStringLiteral("create"), 13, tip("Create Category", Qt::CTRL | Qt::Key_N)};
    case ToolbarIdentifier::edit:
        return {QStringLiteral("edit"), 13, tip("Rename Category", QKeyCombination(Qt::Key_Return))};
    case ToolbarIdentifier::delete_:
        return {QStringLiteral("delete"), 13, tip("Delete/Archive", Qt::CTRL | Qt::Key_Backspace)};
    case ToolbarIdentifier::cut:
        return {QStringLiteral("cut"), 13, tip("Cut", Qt::CTRL | Qt::Key_X)};
    case ToolbarIdentifier::paste:
        return {QStringLiteral("paste"), 13, tip("Paste", Qt::CTRL | Qt::Key_V)};
    case ToolbarIdentifier::undo:
        return {QStringLiteral("undo"), 13, tip("Undo", Qt::CTRL | Qt::Key_Z)};
    case ToolbarIdentifier::redo:
        return {QStringLiteral("redo"), 13, tip("Redo", Qt::CTRL | Qt::ALT | Qt::Key_Z)};
    case ToolbarIdentifier::help:
        return {QStringLiteral("help"), 15, QStringLiteral("Open Help")};
    case ToolbarIdentifier::settings:
        return {QStringLiteral("settings"), 13, tip("Open Settings", Qt::CTRL | Qt::Key_Comma)};
    case ToolbarIdentifier::none:
        break;
    }
    // Reached for `none`: empty texts and a point size of 0.
    return {};
}

ToolbarButton* make(ToolbarIdentifier id)
{
    const Face f = face(id);
    return new ToolbarButton(id, f.symbol, f.pointSize);
}

} // namespace

ToolbarControllerBase::ToolbarControllerBase(QObject* parent)
    : ViewController(parent)
    , downloadButton(make(ToolbarIdentifier::download))
    , markAllButton(make(ToolbarIdentifier::markAll))
    , markSelectedButton(make(ToolbarIdentifier::markSelected))
    , createButton(make(ToolbarIdentifier::create))
    , editButton(make(ToolbarIdentifier::edit))
    , deleteButton(make(ToolbarIdentifier::delete_))
    , cutButton(make(ToolbarIdentifier::cut))
    , pasteButton(make(ToolbarIdentifier::paste))
    , undoButton(make(ToolbarIdentifier::undo))
    , redoButton(make(ToolbarIdentifier::redo))
    , helpButton(make(ToolbarIdentifier::help))
    , settingsButton(make(ToolbarIdentifier::settings))
{
}

ToolbarControllerBase::~ToolbarControllerBase()
{
    // Once the view has loaded it owns the buttons, and may already be gone with them.
    if (!_adopted)
        qDeleteAll(buttons());
}

// The layout and the destructor both go through this list, so a new button has to be entered here
// as well as constructed.
QList<ToolbarButton*> ToolbarControllerBase::buttons() const
{
    return {downloadButton, markAllButton, markSelectedButton, createButton, editButton, deleteButton,
            cutButton,      pasteButton,   undoButton,         redoButton,   helpButton, settingsButton};
}

void ToolbarControllerBase::colorBar()
{
    setBackgroundColor(view(), Colors::pick(Colors::barLight(), Colors::barDark()));
}

void ToolbarControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* bar = view();
    colorBar();
    addBorder(bar, Colors::pick(Colors::borderLight(), Colors::borderDark()), {BorderSide::right}, 1);
    for (ToolbarButton* button : buttons()) {
        button->tooltip = face(button->id).tooltip;
        button->setParent(bar);
    }
    // Set only once every button has the bar as its parent: the destructor frees all the buttons
    // or none.
    _adopted = true;
    // Four groups from the top, a gap of 20 before the second, third and fourth; help and
    // settings at the bottom.
    ToolbarButton* previous = nullptr;
    for (ToolbarButton* button : buttons()) {
        pinLeft(button);
        pinRight(button);
        pinHeight(button, buttonHeight);
        // These two hang from the bottom, and skipping them keeps them from becoming `previous` in
        // the chain from the top.
        if (button == helpButton || button == settingsButton)
            continue;
        const bool gap = button == createButton || button == cutButton || button == undoButton;
        // With 44-high buttons the first group ends at 132, create starts at 152 and delete ends
        // at 284, cut starts at 304 and paste ends at 392, undo starts at 412 and redo ends at
        // 500. For the first button `previous` is null.
        pinTop(button, previous, gap ? 20 : 0);
        previous = button;
    }
    pinBottom(settingsButton);
    pinBottom(helpButton, settingsButton);
    // Giving a widget a new parent hides it in Qt, so each button has to be shown explicitly.
    for (ToolbarButton* button : buttons())
        button->show();
}

void ToolbarControllerBase::appearanceChanged()
{
    // Nothing to recolour yet; viewDidLoad picks the colours of the appearance at that time.
    if (!isViewLoaded())
        return;
    colorBar();
    setBorderColor(view(), Colors::pick(Colors::borderLight(), Colors::borderDark()));
}

} // namespace quenlark
