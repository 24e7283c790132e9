#pragma once

#include <array>
#include <functional>

namespace lanthorn {

enum class EMessageLevel { kStart, kFatalError, kError, kWarning, kInfo, kEnd };

/// Tells the user about problems of a file that do not stop its load. There is one callback for each level.
class CSLMessageHandler {
public:
    using Callback = std::function<bool(CSLMessageHandler& handler, EMessageLevel level, const char* text)>;

    /// Prints to the console, except for information, which is dropped.
    CSLMessageHandler();
    CSLMessageHandler(Callback start, Callback fatalError, Callback error, Callback warning, Callback info,
                      Callback end, void* userData = nullptr);

    /// The callback's result; false when the level has none.
    bool ReportMessage(EMessageLevel level, const char* text);

    Callback GetCallback(EMessageLevel level) const;
    /// Both setters return what they replace.
    Callback SetCallback(EMessageLevel level, Callback callback);
    void* GetUserData() const { return m_userData; }
    void* SetUserData(void* userData);

    /// A callback for any level: errors and warnings go to standard error, the rest to standard output.
    static bool PrintToConsole(CSLMessageHandler& handler, EMessageLevel level, const char* text);

private:
    std::array<Callback, 6> m_callbacks;
    void* m_userData;
};

}  // namespace lanthorn
