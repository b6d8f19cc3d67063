#pragma once
// A virtual X display (Xvfb) of the tests' own, on a display number the
// server picks itself, so that parallel tests never share one.
#include <memory>
#include <string>

#include "program/process.h"

namespace programtest {

class VirtualDisplay {
public:
    VirtualDisplay();  // starts the server and waits until it takes clients
    ~VirtualDisplay() = default;

    bool Ready() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }    // ":N"
    const std::string& Error() const { return error_; }  // why it is not ready

private:
    std::unique_ptr<Child> server_;
    std::string name_, error_;
};

}  // namespace programtest
