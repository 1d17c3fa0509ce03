// The portfolio libraries as the contents manager holds them: an open library file and a
// folder of library files with a current one. The program has no portfolio libraries, so nothing
// opens a portfolio file; the records let their holders exist and be cleaned up.
#pragma once

// An open portfolio library file.
struct portfolio_port {
  virtual ~portfolio_port() = default;
};

// Closes and frees an open library; null does nothing.
inline void close_port_file(portfolio_port* port) { delete port; }

// A folder of portfolio libraries, one of them current.
class portfolio_folder {
 public:
  virtual ~portfolio_folder() { close_port_file(current_); }
  // The current library of the folder, or null.
  portfolio_port* GetCurrentPort() const { return current_; }

 protected:
  portfolio_port* current_ = nullptr;
};
