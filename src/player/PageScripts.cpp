/*
 * Holds the JavaScript snippets as constant strings. The two switch scripts poll the page with
 * timers whose ids sit in page globals, and the two stop scripts clear those ids through window,
 * so the variable names must match within each pair.
 */
#include "player/PageScripts.h"

#include <QStringList>

namespace quenlark {

const QString PageScripts::pause = QStringLiteral("var video = document.querySelector('video'); if (video) { video.pause(); }");

const QString PageScripts::play = QStringLiteral("var video = document.querySelector('video'); if (video) { video.play(); }");

const QString PageScripts::currentTime = QStringLiteral("document.querySelector('video').currentTime");

// While the toggle is missing, a is null and a.getAttribute throws, which leaves the timer running
// for the next try. Once it exists, either branch ends the timer.
const QString PageScripts::autoplaySwitch = QStringList{
    QStringLiteral("var auto_id = window.setInterval("),
    QStringLiteral("function (window) {"),
    QStringLiteral("    let a = window.document.querySelector(\".ytp-autonav-toggle-button\");"),
    QStringLiteral("    if (a.getAttribute(\"aria-checked\") == \"true\") { a.click(); window.clearInterval(auto_id); }"),
    QStringLiteral("    else { window.clearInterval(auto_id); }"),
    QStringLiteral("  }, 1024, window );"),
}.join(QLatin1Char('\n'));

// Without the container the check gives undefined, and undefined == false is false in JavaScript,
// so the timer keeps waiting. With one child, 1 === 0 is false and the button is clicked.
const QString PageScripts::cinema = QStringList{
    QStringLiteral("var cinema_id = window.setInterval("),
    QStringLiteral("function (window) {"),
    QStringLiteral("const isDefaultView = document.getElementById('player-container-inner')?.children?.length === 0;"),
    QStringLiteral("if (isDefaultView == false)"),
    QStringLiteral("{"),
    QStringLiteral("    let a = window.document.querySelector(\".ytp-size-button\");"),
    QStringLiteral("    a.click();"),
    QStringLiteral("    window.clearInterval(cinema_id);"),
    QStringLiteral("}"),
    QStringLiteral("}, 64, window );"),
}.join(QLatin1Char('\n'));

const QString PageScripts::stopAutoplaySwitch = QStringLiteral("window.clearInterval(window.auto_id);");

const QString PageScripts::stopCinema = QStringLiteral("window.clearInterval(window.cinema_id);");

} // namespace quenlark
