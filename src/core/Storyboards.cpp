/*
 * Fills the window factory with the program's window classes by calling each one's static
 * registerStoryboard(). It has to run before Windows opens anything: Windows::loadWindow() asks
 * the factory for a window by name alone and gets nullptr when none is found. A new window class
 * needs its own line in this list.
 */
#include "core/Storyboards.h"
#include "core/LoginWindow.h"
#include "edits/ArchiveWindow.h"
#include "edits/CreateWindow.h"
#include "edits/MarkWindow.h"
#include "edits/RenameWindow.h"
#include "extras/DownloadWindow.h"
#include "extras/FeedbackWindow.h"
#include "extras/GuideWindow.h"
#include "extras/QRWindow.h"
#include "extras/UpdateWindow.h"
#include "extras/WelcomeWindow.h"
#include "mainwindow/MainWindow.h"
#include "settings/SettingsWindow.h"

namespace quenlark {

void registerStoryboards()
{
    LoginWindow::registerStoryboard();
    MainWindow::registerStoryboard();
    SettingsWindow::registerStoryboard();
    ArchiveWindow::registerStoryboard();
    CreateWindow::registerStoryboard();
    RenameWindow::registerStoryboard();
    MarkWindow::registerStoryboard();
    FeedbackWindow::registerStoryboard();
    QRWindow::registerStoryboard();
    DownloadWindow::registerStoryboard();
    WelcomeWindow::registerStoryboard();
    GuideWindow::registerStoryboard();
    UpdateWindow::registerStoryboard();
}

} // namespace quenlark
