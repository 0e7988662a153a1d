#pragma once

namespace OrvendellGames::Tinkwell {

// A module that waits for the user during its start (a popup); start-up tracking reads the time.
class IUserResponseHandler {
public:
    virtual ~IUserResponseHandler() = default;
    virtual double UserResponseDuration() const = 0;
};

}  // namespace OrvendellGames::Tinkwell
