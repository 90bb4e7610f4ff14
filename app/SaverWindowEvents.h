#pragma once

class QCloseEvent;
class QKeyEvent;
class QWidget;

namespace orvalde {

class SaverWindowSystem;
class TScreenSaver;

// What a saver's window does with a key: typed ahead into a prompt that is up over it, else the close
// request when the key types a character and counts.
void SaverKeyPressed(const QKeyEvent& event, QWidget& window, const SaverWindowSystem& windowSystem,
                     TScreenSaver& host);
// A close the close request did not make (a window manager's, another client's) is turned down and
// runs the close request instead, once the event is done with.
void SaverCloseAsked(QCloseEvent& event, QWidget& window, TScreenSaver& host);

}  // namespace orvalde
