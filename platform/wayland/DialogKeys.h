#pragma once

#include <memory>

class QDialog;
class QObject;

namespace orvalde {

// While it lives, keys typed on any other window of the program go to the dialog, which is not modal
// meanwhile: Qt would drop the keys of the windows a modal dialog blocks. A Wayland compositor may leave
// the keyboard focus with the full-screen window under a dialog (sway gives it to no window opened over
// one).
class DialogTakesEveryKey {
public:
    explicit DialogTakesEveryKey(QDialog& dialog);
    ~DialogTakesEveryKey();
    DialogTakesEveryKey(const DialogTakesEveryKey&) = delete;
    DialogTakesEveryKey& operator=(const DialogTakesEveryKey&) = delete;

private:
    std::unique_ptr<QObject> filter_;
};

// Runs a dialog over the full-screen saver on a Wayland compositor until it is answered, taking every
// key meanwhile.
int ExecTakingEveryKey(QDialog& dialog);

}  // namespace orvalde
