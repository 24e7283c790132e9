#include "lanthorn/scene/core/message_handler.h"

#include <cstdio>
#include <utility>

namespace lanthorn {

CSLMessageHandler::CSLMessageHandler()
    : CSLMessageHandler(PrintToConsole, PrintToConsole, PrintToConsole, PrintToConsole, nullptr, PrintToConsole) {}

CSLMessageHandler::CSLMessageHandler(Callback start, Callback fatalError, Callback error, Callback warning,
                                     Callback info, Callback end, void* userData)
    : m_callbacks{std::move(start),   std::move(fatalError), std::move(error),
                  std::move(warning), std::move(info),       std::move(end)},
      m_userData(userData) {}

bool CSLMessageHandler::ReportMessage(EMessageLevel level, const char* text) {
    const Callback& callback = m_callbacks.at(static_cast<std::size_t>(level));
    return callback && callback(*this, level, text);
}

CSLMessageHandler::Callback CSLMessageHandler::GetCallback(EMessageLevel level) const {
    return m_callbacks.at(static_cast<std::size_t>(level));
}

CSLMessageHandler::Callback CSLMessageHandler::SetCallback(EMessageLevel level, Callback callback) {
    return std::exchange(m_callbacks.at(static_cast<std::size_t>(level)), std::move(callback));
}

void* CSLMessageHandler::SetUserData(void* userData) {
    return std::exchange(m_userData, userData);
}

bool CSLMessageHandler::PrintToConsole(CSLMessageHandler& /*handler*/, EMessageLevel level, const char* text) {
    struct Style {
        const char* label;
        bool showsText;
        bool isProblem;
    };
    constexpr std::array<Style, 6> kStyles{{
        {"Start", false, false},
        {"\tFatal Error: ", true, true},
        {"\tError: ", true, true},
        {"\tWarning: ", true, true},
        {"\tInfo: ", true, false},
        {"End", false, false},
    }};
    const Style& style = kStyles.at(static_cast<std::size_t>(level));
    std::FILE* stream = style.isProblem ? stderr : stdout;
    std::fprintf(stream, "\n%s%s\n", style.label, style.showsText && text ? text : "");
    std::fflush(stream);
    return true;
}

}  // namespace lanthorn
