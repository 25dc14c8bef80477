#pragma once
// The command layer of the network client: a payload is a u16 service type, a
// u16 command type, four reserved bytes (written as zero, ignored when read)
// and a body, either a protobuf message or UTF-8 JSON text.
//
// Bodies are never logged: some messages carry credentials.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <google/protobuf/message_lite.h>

/// A received command.
struct cmd_msg {
  int stype = 0;                   ///< service type (gprotocol::Stype)
  int ctype = 0;                   ///< command type (gprotocol::Cmd)
  std::vector<std::uint8_t> body;  ///< the payload from offset 8 on; may be empty
};

class proto_man {
 public:
  static constexpr int kCmdHeaderSize = 8;  ///< bytes before the body

  // encoding; nothing when a type is outside 0..65535. A required field that was
  // never set is written with its default (an empty EnterZoneReq is 08 00), in
  // the messages a body holds too; an unset optional field is not written.
  /// `body` may be null: a command without body.
  static std::optional<std::vector<std::uint8_t>> pack_protobuf_cmd(int stype, int ctype,
                                                                    const google::protobuf::MessageLite* body);
  /// An empty text gives no body.
  static std::optional<std::vector<std::uint8_t>> pack_json_cmd(int stype, int ctype, std::string_view jsonBody);

  // decoding
  /// The command held in `cmdLen` bytes of `data` from `start`; nothing when
  /// that range leaves `data` or is shorter than the command header.
  static std::optional<cmd_msg> unpack_cmd_msg(std::span<const std::uint8_t> data, std::size_t start,
                                               std::size_t cmdLen);
  /// A listener's decoding of a body; nothing when the bytes are not a whole,
  /// well-formed M (truncated, malformed, or a required field missing).
  template <class M>
  static std::optional<M> protobuf_deserialize(std::span<const std::uint8_t> body);
};

template <class M>
std::optional<M> proto_man::protobuf_deserialize(std::span<const std::uint8_t> body) {
  if (body.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  static constexpr std::uint8_t kNoBytes = 0;
  M message;
  const void* data = body.empty() ? &kNoBytes : body.data();
  if (!message.ParseFromArray(data, static_cast<int>(body.size()))) return std::nullopt;
  return message;
}
