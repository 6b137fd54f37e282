#pragma once

#include <corvane/debug/message_box.h>

#include <string>
#include <vector>

namespace test {

struct MessageBox {
    std::string title;
    std::string text;
    unsigned style = 0;
};

// Collects the message boxes shown while it lives, instead of printing them.
class MessageBoxCapture {
public:
    MessageBoxCapture()
    {
        debug::set_message_box_sink([this](const std::string& title, const std::string& text, unsigned style) {
            boxes.push_back({title, text, style});
        });
    }
    ~MessageBoxCapture() { debug::set_message_box_sink({}); }
    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

    std::vector<MessageBox> boxes;
};

} // namespace test
