#pragma once
// The receive side of one TCP connection: bytes go into free_space(), then
// on_recv_tcp_data cuts every complete frame into a command. A frame that
// fits the 8192-byte buffer is cut in place; a longer one is assembled in a
// buffer of its own size. One reader serves one connection, so no half frame
// of an old stream can reach a new one; it is touched by the receive thread only.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "online/proto_man.h"

class TcpFrameReader {
 public:
  static constexpr int RECV_LEN = 8192;  ///< bytes of the receive buffer
  static constexpr int kMinFrame = 10;   ///< the length field and the command header

  /// Where the next receive writes; never empty.
  std::span<std::uint8_t> free_space();
  /// Takes `count` bytes just received into free_space() and appends the
  /// commands of every frame they complete to `out`, in order. False on a
  /// protocol error (a length below kMinFrame, or a count that does not fit):
  /// the connection must be dropped, and the reader is empty again.
  bool on_recv_tcp_data(int count, std::vector<cmd_msg>& out);
  /// Drops every byte held.
  void reset();

 private:
  std::span<std::uint8_t> current();
  bool cutFrames(std::vector<cmd_msg>& out);

  std::array<std::uint8_t, RECV_LEN> recv_buf{};
  int recved = 0;                      ///< bytes held in the current buffer (long_pkg when present)
  std::vector<std::uint8_t> long_pkg;  ///< one frame longer than recv_buf while it arrives; else empty
  int long_pkg_size = 0;               ///< total length of that frame
};
