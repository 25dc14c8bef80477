#include "online/TcpFrameReader.h"

#include <algorithm>
#include <cstring>

#include "online/tcp_packer.h"

std::span<std::uint8_t> TcpFrameReader::free_space() {
  // Invariant: a held long frame is incomplete, and recv_buf is never left full.
  return current().subspan(static_cast<std::size_t>(recved));
}

std::span<std::uint8_t> TcpFrameReader::current() {
  if (!long_pkg.empty()) return std::span<std::uint8_t>(long_pkg);
  return std::span<std::uint8_t>(recv_buf);
}

bool TcpFrameReader::on_recv_tcp_data(int count, std::vector<cmd_msg>& out) {
  if (count <= 0 || static_cast<std::size_t>(count) > free_space().size()) {
    reset();
    return false;
  }
  recved += count;
  if (!cutFrames(out)) {
    reset();
    return false;
  }
  return true;
}

bool TcpFrameReader::cutFrames(std::vector<cmd_msg>& out) {
  const std::span<std::uint8_t> buf = current();
  int offset = 0;
  while (recved - offset > 0) {
    int pkgSize = 0;
    int headSize = 0;
    const auto rest = buf.subspan(static_cast<std::size_t>(offset));
    if (!tcp_packer::read_header(rest, recved - offset, pkgSize, headSize)) break;
    if (pkgSize < kMinFrame) return false;
    if (pkgSize > recved - offset) break;
    auto cmd = proto_man::unpack_cmd_msg(rest, static_cast<std::size_t>(headSize),
                                         static_cast<std::size_t>(pkgSize - headSize));
    if (!cmd) return false;
    out.push_back(std::move(*cmd));
    offset += pkgSize;
  }

  if (!long_pkg.empty()) {
    // The long buffer holds exactly one frame: once cut, the next one starts in recv_buf.
    if (offset == recved) {
      long_pkg = {};
      long_pkg_size = 0;
      recved = 0;
    }
    return true;
  }
  if (offset > 0) {
    std::memmove(recv_buf.data(), recv_buf.data() + offset, static_cast<std::size_t>(recved - offset));
    recved -= offset;
  }
  if (recved == RECV_LEN) {
    // A full buffer without a complete frame: its first frame is longer than the buffer.
    int pkgSize = 0;
    int headSize = 0;
    if (!tcp_packer::read_header(recv_buf, recved, pkgSize, headSize) || pkgSize <= recved) return false;
    long_pkg.assign(static_cast<std::size_t>(pkgSize), 0);
    std::copy(recv_buf.begin(), recv_buf.end(), long_pkg.begin());
    long_pkg_size = pkgSize;
  }
  return true;
}

void TcpFrameReader::reset() {
  recved = 0;
  long_pkg = {};
  long_pkg_size = 0;
}
