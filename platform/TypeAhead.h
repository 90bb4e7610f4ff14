#pragma once

class QKeyEvent;
class QWidget;

namespace orvalde {

// A key the saver's window receives while a prompt is up over it, typed before the prompt had the focus,
// goes on into the prompt, in the order typed; true when it went there. Under the saver's grab every
// key is the saver's own, so none typed straight after the key that asked for the prompt is lost.
bool TypedAheadIntoPrompt(const QKeyEvent& event, const QWidget* saver);

}  // namespace orvalde
