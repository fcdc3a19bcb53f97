#pragma once

class QWebEngineView;

// Whether the view's next load finished well, waiting at most 30 seconds.
bool loadFinished(QWebEngineView* view);

// The resident memory of this process and of every engine process below it, in MB.
double residentMB();
