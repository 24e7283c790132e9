#pragma once

#include <stdexcept>

namespace host {

/// The host's error. Components let it pass, and it ends the build of the asset with its text as the reason.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace host
