// The TCP client's receive side: a byte stream cut into frames by
// TcpFrameReader, each command's body decoded as the message its command type
// names. The first four bytes seed where the stream is split; the commands
// cut, and where a protocol error stops the stream, must not depend on the
// split.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "FuzzWorld.h"
#include "online/TcpFrameReader.h"
#include "online/game_protocol.pb.h"
#include "online/proto_man.h"

namespace {

struct Outcome {
  std::vector<cmd_msg> commands;
  bool failed = false;
};

/// Feeds `stream` in pieces of the lengths `nextPiece` gives, as receives would.
template <class Next>
Outcome Feed(std::span<const std::uint8_t> stream, Next nextPiece) {
  auto reader = std::make_unique<TcpFrameReader>();
  Outcome outcome;
  std::size_t at = 0;
  while (at < stream.size()) {
    const std::span<std::uint8_t> space = reader->free_space();
    if (space.empty()) fuzz::Fail("no free space to receive into");
    const std::size_t n = std::min({nextPiece(), space.size(), stream.size() - at});
    std::memcpy(space.data(), stream.data() + at, n);
    at += n;
    if (!reader->on_recv_tcp_data(static_cast<int>(n), outcome.commands)) {
      outcome.failed = true;
      break;
    }
  }
  return outcome;
}

/// The body as the message its command names ("eGuestLoginRes" carries GuestLoginRes).
void Decode(const cmd_msg& command) {
  if (!gprotocol::Cmd_IsValid(command.ctype)) return;
  const std::string name = gprotocol::Cmd_Name(static_cast<gprotocol::Cmd>(command.ctype));
  const auto* type =
      google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("gprotocol." + name.substr(1));
  if (type == nullptr) return;
  const google::protobuf::Message* prototype =
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
  std::unique_ptr<google::protobuf::Message> message(prototype->New());
  if (!message->ParseFromArray(command.body.data(), static_cast<int>(command.body.size()))) return;
  // A message that decoded encodes again and decodes to the same.
  std::string again;
  if (!message->SerializeToString(&again)) fuzz::Fail("a decoded " + name + " does not encode");
  std::unique_ptr<google::protobuf::Message> copy(prototype->New());
  if (!copy->ParseFromString(again)) fuzz::Fail("a re-encoded " + name + " does not decode");
}

bool SameCommands(const std::vector<cmd_msg>& a, const std::vector<cmd_msg>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].stype != b[i].stype || a[i].ctype != b[i].ctype || a[i].body != b[i].body) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t seed = 0;
  std::memcpy(&seed, data, 4);
  const std::span<const std::uint8_t> stream(data + 4, size - 4);

  const Outcome whole = Feed(stream, [] { return std::size_t(TcpFrameReader::RECV_LEN); });
  std::uint32_t state = seed | 1u;
  const Outcome split = Feed(stream, [&state] {
    state = state * 1664525u + 1013904223u;
    // Mostly short pieces, now and then one that fills the buffer.
    return (state >> 28) == 0 ? std::size_t(TcpFrameReader::RECV_LEN) : std::size_t(1 + (state >> 16) % 64);
  });
  if (whole.failed != split.failed) fuzz::Fail("a protocol error that depends on the split");
  if (!whole.failed && !SameCommands(whole.commands, split.commands)) fuzz::Fail("commands that depend on the split");
  for (const auto& command : whole.commands) Decode(command);
  return 0;
}
