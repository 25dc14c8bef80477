// The TCP client against a loopback server of the test: framing over real
// reads, reconnection with a clean receive state, close during a pending
// connect, and protobuf bodies both ways. Frames on the server side are built
// and read by hand, so the wire format is checked independently of the client.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "online/NetMgr.h"
#include "online/TcpFrameReader.h"
#include "online/game_protocol.pb.h"
#include "online/proto_man.h"
#include "online/tcp_packer.h"
#include "support/TestWorld.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kMaxPolls = 4000;  // each poll sleeps about a millisecond

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

/// A frame as the server writes it: u16 total length, u16 service, u16 command, four zeros, body.
Bytes Frame(int stype, int ctype, const Bytes& body) {
  const std::size_t total = 10 + body.size();
  Bytes frame = {static_cast<std::uint8_t>(total & 0xFF),
                 static_cast<std::uint8_t>(total >> 8),
                 static_cast<std::uint8_t>(stype & 0xFF),
                 static_cast<std::uint8_t>(stype >> 8),
                 static_cast<std::uint8_t>(ctype & 0xFF),
                 static_cast<std::uint8_t>(ctype >> 8),
                 0,
                 0,
                 0,
                 0};
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

Bytes Concat(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes Filler(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

void SendAll(int fd, const Bytes& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    ASSERT_GT(n, 0) << "the test server could not send";
    sent += static_cast<std::size_t>(n);
  }
}

/// Reads exactly `count` bytes, or fewer when the peer closes or the polls run out.
Bytes ReadExactly(int fd, std::size_t count) {
  Bytes bytes;
  for (int i = 0; i < kMaxPolls && bytes.size() < count; ++i) {
    pollfd pfd{fd, POLLIN, 0};
    if (::poll(&pfd, 1, 1) <= 0) continue;
    std::uint8_t chunk[4096];
    const ssize_t n = ::recv(fd, chunk, std::min(sizeof chunk, count - bytes.size()), 0);
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

/// Whether the peer closed `fd` (a read gives end of stream) within the polls.
bool PeerClosed(int fd) {
  for (int i = 0; i < kMaxPolls; ++i) {
    pollfd pfd{fd, POLLIN, 0};
    if (::poll(&pfd, 1, 1) <= 0) continue;
    std::uint8_t chunk[256];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return true;
  }
  return false;
}

/// A plain listening socket on 127.0.0.1 and an ephemeral port, served from
/// the test's own thread: the client's connect completes in the kernel, so
/// accepting can wait until the test steps frames.
class LoopbackServer {
 public:
  explicit LoopbackServer(int backlog = 4) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          ::listen(fd_, backlog) == 0 && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    port_ = ntohs(address.sin_port);
    if (ok_) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~LoopbackServer() {
    for (int fd : accepted_) ::close(fd);
    if (fd_ >= 0) ::close(fd_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool ok() const { return ok_; }
  int port() const { return port_; }

  /// A connection waiting to be accepted, else -1 at once. Sends are not delayed, so each is its own segment.
  int TryAccept() {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    accepted_.push_back(fd);
    return fd;
  }

  void Close(int fd) {
    std::erase(accepted_, fd);
    ::close(fd);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  bool ok_ = false;
  std::vector<int> accepted_;
};

class TcpClientTest : public TestWorld {
 protected:
  static constexpr int kService = gprotocol::Logic;

  void SetUp() override {
    TestWorld::SetUp();
    ASSERT_TRUE(server_.ok()) << "no loopback listener";
  }

  /// A client on its own object, pointed at the server; it connects on its first frame.
  NetMgr& MakeClient(int port) {
    engine::GameObject& object = engine::Scene::Get().CreateObject("NetMgr");
    NetMgr& net = object.AddComponent<NetMgr>();
    net.server_ip = "127.0.0.1";
    net.port = port;
    net.add_service_listener(kService, [this](const cmd_msg& msg) { received_.push_back(msg); });
    client_ = &net;
    return net;
  }

  /// Steps frames until `done` holds; false when the polls run out.
  template <class Pred>
  bool StepUntil(Pred done) {
    for (int i = 0; i < kMaxPolls; ++i) {
      Step();
      if (done()) return true;
      Pause();
    }
    return false;
  }

  /// Steps frames until the client's next connection is accepted; -1 when none comes.
  int AcceptClient() {
    int fd = -1;
    StepUntil([&] { return (fd = server_.TryAccept()) >= 0; });
    return fd;
  }

  bool ReceiveCount(std::size_t count) {
    return StepUntil([&] { return received_.size() >= count; });
  }

  LoopbackServer server_;
  engine::Ref<NetMgr> client_;
  std::vector<cmd_msg> received_;
};

// framing

struct StreamCase {
  const char* name;
  std::vector<Bytes> frames;           ///< what the server writes, in order
  std::vector<std::size_t> cuts;       ///< stream offsets where one write ends and the next begins
  std::vector<std::size_t> delivered;  ///< indices of the frames the listener must get, in order
};

TEST_F(TcpClientTest, FramesAreCutWholeAndInOrderHoweverTheStreamIsSplit) {
  const Bytes longBody = Filler(20000);
  const StreamCase cases[] = {
      {"two frames in one read",
       {Frame(kService, 1, ToBytes("first")), Frame(kService, 2, ToBytes("second"))},
       {},
       {0, 1}},
      {"one frame over three reads (inside the length, inside the header)",
       {Frame(kService, 5, ToBytes("hello world"))},
       {1, 6},
       {0}},
      {"a frame larger than the receive buffer, then a small one from a fresh buffer",
       {Frame(kService, 7, longBody), Frame(kService, 8, ToBytes("after"))},
       {100, 8192, 8193, 15000, 20011},
       {0, 1}},
      {"an empty body is a 10-byte frame", {Frame(kService, 9, {})}, {}, {0}},
      {"a service without listeners is dropped",
       {Frame(gprotocol::Auth, 4, ToBytes("nobody")), Frame(kService, 10, ToBytes("somebody"))},
       {3},
       {1}},
  };

  MakeClient(server_.port());
  const int conn = AcceptClient();
  ASSERT_GE(conn, 0) << "the client never connected";

  for (const StreamCase& c : cases) {
    received_.clear();
    const Bytes stream = Concat(c.frames);
    std::size_t from = 0;
    std::vector<std::size_t> ends = c.cuts;
    ends.push_back(stream.size());
    for (std::size_t to : ends) {
      SendAll(conn, Bytes(stream.begin() + static_cast<std::ptrdiff_t>(from),
                          stream.begin() + static_cast<std::ptrdiff_t>(to)));
      from = to;
      // Give the client time to read this piece on its own (not asserted: correctness holds either way).
      for (int i = 0; i < 5; ++i) Pause();
    }
    ASSERT_TRUE(ReceiveCount(c.delivered.size())) << c.name << ": got " << received_.size() << " commands";
    Step(3);  // nothing more may come
    ASSERT_EQ(received_.size(), c.delivered.size()) << c.name;
    for (std::size_t i = 0; i < c.delivered.size(); ++i) {
      const Bytes& frame = c.frames[c.delivered[i]];
      EXPECT_EQ(received_[i].stype, frame[2] | (frame[3] << 8)) << c.name << ", command " << i;
      EXPECT_EQ(received_[i].ctype, frame[4] | (frame[5] << 8)) << c.name << ", command " << i;
      EXPECT_EQ(received_[i].body, Bytes(frame.begin() + 10, frame.end())) << c.name << ", command " << i;
    }
  }
  EXPECT_EQ(client_->GetState(), NetMgr::State::Connected) << "the connection outlived every case";
}

// The cutter alone, for every split point of a stream that holds a frame longer
// than the receive buffer: each split must give the same commands.
TEST(TcpFrameReaderTest, EverySplitOfAStreamGivesTheSameCommands) {
  const Bytes stream = Concat({Frame(3, 1, ToBytes("abc")), Frame(3, 2, Filler(9000)), Frame(3, 3, {})});
  auto feed = [](TcpFrameReader& reader, const Bytes& bytes, std::size_t from, std::size_t to,
                 std::vector<cmd_msg>& out) {
    while (from < to) {
      const auto space = reader.free_space();
      const std::size_t n = std::min(space.size(), to - from);
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), n, space.begin());
      if (!reader.on_recv_tcp_data(static_cast<int>(n), out)) return false;
      from += n;
    }
    return true;
  };
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    TcpFrameReader reader;
    std::vector<cmd_msg> out;
    ASSERT_TRUE(feed(reader, stream, 0, cut, out) && feed(reader, stream, cut, stream.size(), out))
        << "protocol error with a split at " << cut;
    ASSERT_EQ(out.size(), 3u) << "split at " << cut;
    EXPECT_EQ(out[0].body, ToBytes("abc")) << "split at " << cut;
    ASSERT_EQ(out[1].body.size(), 9000u) << "split at " << cut;
    if (out[1].body != Filler(9000)) ADD_FAILURE() << "the long body is corrupt with a split at " << cut;
    EXPECT_EQ(out[2].ctype, 3) << "split at " << cut;
    EXPECT_TRUE(out[2].body.empty()) << "split at " << cut;
  }
}

TEST(TcpFrameReaderTest, ALengthBelowTheHeadersIsAProtocolErrorAtOnce) {
  struct Case {
    std::uint16_t length;
    bool ok;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{4, false}, Case{9, false}, Case{10, true}}) {
    TcpFrameReader reader;
    std::vector<cmd_msg> out;
    Bytes bytes = {static_cast<std::uint8_t>(c.length & 0xFF), static_cast<std::uint8_t>(c.length >> 8)};
    bytes.resize(c.ok ? 10 : 2, 0);  // a bad length is refused before any more bytes come
    std::copy(bytes.begin(), bytes.end(), reader.free_space().begin());
    EXPECT_EQ(reader.on_recv_tcp_data(static_cast<int>(bytes.size()), out), c.ok) << "length " << c.length;
    EXPECT_EQ(out.size(), c.ok ? 1u : 0u) << "length " << c.length;
  }
}

TEST(TcpPackerTest, PayloadsUpToTheU16LimitAreFramedAndLongerOnesRefused) {
  const auto largest = tcp_packer::pack(Bytes(65533, 0xAB));
  ASSERT_TRUE(largest.has_value()) << "65533 bytes give a frame of exactly 65535";
  EXPECT_EQ(largest->size(), 65535u);
  EXPECT_EQ((*largest)[0], 0xFF);
  EXPECT_EQ((*largest)[1], 0xFF);
  EXPECT_FALSE(tcp_packer::pack(Bytes(65534, 0xAB)).has_value()) << "the length would wrap the u16";

  const auto empty = proto_man::pack_json_cmd(2, 19, "");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, (Bytes{2, 0, 19, 0, 0, 0, 0, 0})) << "an empty text is a bare 8-byte header";
}

// reconnection

TEST_F(TcpClientTest, ABrokenStreamIsDroppedAndTheNextConnectionStartsClean) {
  struct BreakCase {
    const char* name;
    Bytes bytes;       ///< what the server sends before the connection ends
    bool clientDrops;  ///< the client must end it (a protocol error); else the server closes
  };
  const Bytes good = Frame(kService, 12, ToBytes("good"));
  const Bytes longFrame = Frame(kService, 13, Filler(12000));
  const BreakCase cases[] = {
      {"a length frame of 4", {4, 0, 3, 0}, true},
      {"a length frame of 9 after a good frame", Concat({Frame(kService, 11, ToBytes("before")), {9, 0}}), true},
      {"half a frame, then the server closes", Bytes(good.begin(), good.begin() + 7), false},
      {"half of a long frame, then the server closes", Bytes(longFrame.begin(), longFrame.begin() + 9000), false},
  };

  MakeClient(server_.port());
  int conn = AcceptClient();
  ASSERT_GE(conn, 0) << "the client never connected";
  for (const BreakCase& c : cases) {
    SendAll(conn, c.bytes);
    if (c.clientDrops) {
      EXPECT_TRUE(PeerClosed(conn)) << c.name << ": the client kept the connection";
    }
    server_.Close(conn);

    conn = AcceptClient();
    ASSERT_GE(conn, 0) << c.name << ": the client never reconnected";
    // Commands cut before the break may still be queued: one frame runs them, then only the new stream counts.
    Step();
    received_.clear();
    SendAll(conn, good);
    ASSERT_TRUE(ReceiveCount(1)) << c.name << ": the good frame never arrived whole";
    Step(3);
    ASSERT_EQ(received_.size(), 1u) << c.name << ": bytes of the old stream leaked into the new one";
    EXPECT_EQ(received_[0].ctype, 12) << c.name;
    EXPECT_EQ(received_[0].body, ToBytes("good")) << c.name;
  }
}

// close

TEST_F(TcpClientTest, DestroyingTheClientDuringAPendingConnectCancelsAndJoins) {
  // A listener whose accept queue is full drops further handshakes, so the client's connect stays pending.
  LoopbackServer full(0);
  ASSERT_TRUE(full.ok());
  const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(full.port()));
  ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
      << "the filler fills the queue";

  NetMgr& net = MakeClient(full.port());
  Step(5);
  ASSERT_EQ(net.GetState(), NetMgr::State::Connecting) << "the connect should still be in flight";

  engine::Scene::Get().Destroy(net.gameObject());
  Step();  // OnDestroyed closes: the pending connect is cancelled and its thread joined
  EXPECT_FALSE(client_) << "the client's object is gone";
  ::close(filler);
}

TEST_F(TcpClientTest, CloseWhileConnectedEndsDisconnectedAndTheNextFrameReconnects) {
  NetMgr& net = MakeClient(server_.port());
  const int first = AcceptClient();
  ASSERT_GE(first, 0);
  ASSERT_TRUE(StepUntil([&] { return net.GetState() == NetMgr::State::Connected; }));

  net.close();
  EXPECT_EQ(net.GetState(), NetMgr::State::Disconnect);
  EXPECT_FALSE(net.IsConnected());
  EXPECT_TRUE(PeerClosed(first)) << "close shuts the socket";
  EXPECT_GE(AcceptClient(), 0) << "a closed client that lives on connects again";
}

// protobuf bodies

/// Reads one whole frame from the server's side of the connection.
std::optional<cmd_msg> ReadFrame(int fd) {
  const Bytes head = ReadExactly(fd, 2);
  if (head.size() != 2) return std::nullopt;
  const std::size_t total = head[0] | (head[1] << 8);
  if (total < 10) return std::nullopt;
  const Bytes rest = ReadExactly(fd, total - 2);
  if (rest.size() != total - 2) return std::nullopt;
  if (rest[4] != 0 || rest[5] != 0 || rest[6] != 0 || rest[7] != 0) return std::nullopt;  // reserved: zeros
  return cmd_msg{rest[0] | (rest[1] << 8), rest[2] | (rest[3] << 8), Bytes(rest.begin() + 8, rest.end())};
}

TEST_F(TcpClientTest, AnAddressThatIsNoneIsReportedOnceNotEveryFrame) {
  ExpectError("is not an IPv4 address");
  NetMgr& net = MakeClient(server_.port());
  net.server_ip = "game.example";  // a name: the client takes addresses only
  Step(30);                        // one attempt a frame
  EXPECT_EQ(CountLogs(engine::LogType::Error, "\"game.example:"), 1);
  net.server_ip = "10.0.0.300";
  Step(30);
  EXPECT_EQ(CountLogs(engine::LogType::Error, "\"10.0.0.300:"), 1) << "a new address is reported in its turn";
  EXPECT_EQ(net.GetState(), NetMgr::State::Disconnect);
}

TEST(ProtoManTest, EveryRequiredFieldIsWrittenWithItsDefaultWhenUnset) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<google::protobuf::Message>()> make;
    Bytes body;
  };
  const Case cases[] = {
      {"empty EnterZoneReq", [] { return std::make_unique<gprotocol::EnterZoneReq>(); }, {0x08, 0x00}},
      {"set field kept",
       [] {
         auto m = std::make_unique<gprotocol::EnterZoneReq>();
         m->set_zid(5);
         return m;
       },
       {0x08, 0x05}},
      {"two empty texts", [] { return std::make_unique<gprotocol::UnameLoginReq>(); }, {0x0A, 0x00, 0x12, 0x00}},
      {"unset optional message not written", [] { return std::make_unique<gprotocol::GuestLoginRes>(); }, {0x08, 0x00}},
      {"inside a set optional message",
       [] {
         auto m = std::make_unique<gprotocol::GuestLoginRes>();
         m->set_status(1);
         m->mutable_uinfo()->set_uface(7);
         return m;
       },
       {0x08, 0x01, 0x12, 0x0A, 0x0A, 0x00, 0x10, 0x07, 0x18, 0x00, 0x20, 0x00, 0x28, 0x00}},
      {"inside a repeated message",
       [] {
         auto m = std::make_unique<gprotocol::GameStart>();
         m->add_players_match_info();
         return m;
       },
       {0x0A, 0x06, 0x08, 0x00, 0x10, 0x00, 0x18, 0x00}},
      {"optional fields with defaults stay unwritten",
       [] { return std::make_unique<gprotocol::OptionEvent>(); },
       {0x08, 0x00, 0x10, 0x00}},
  };
  for (const Case& c : cases) {
    const auto message = c.make();
    const std::string before = message->DebugString();
    const auto payload = proto_man::pack_protobuf_cmd(gprotocol::Logic, gprotocol::eEnterZoneReq, message.get());
    ASSERT_TRUE(payload.has_value()) << c.name;
    EXPECT_EQ(Bytes(payload->begin() + proto_man::kCmdHeaderSize, payload->end()), c.body) << c.name;
    EXPECT_EQ(message->DebugString(), before) << c.name << ": the caller's message was changed";
  }
}

TEST_F(TcpClientTest, ProtobufCommandsTravelBothWaysWithTheirFieldsIntact) {
  NetMgr& net = MakeClient(server_.port());
  const int conn = AcceptClient();
  ASSERT_GE(conn, 0);
  ASSERT_TRUE(StepUntil([&] { return net.GetState() == NetMgr::State::Connected; }));

  // client -> server
  gprotocol::NextFrameOpts opts;
  opts.set_frameid(41);
  opts.set_zid(2);
  opts.set_matchid(-7);  // negative int32: a ten-byte varint
  opts.set_seatid(3);
  auto* moved = opts.add_opts();
  moved->set_seatid(3);
  moved->set_opt_type(1);
  moved->set_x(-120);
  auto* idle = opts.add_opts();
  idle->set_seatid(3);
  idle->set_opt_type(0);  // x and y left unset: not written
  net.send_protobuf_cmd(gprotocol::Logic, gprotocol::eNextFrameOpts, &opts);
  net.send_protobuf_cmd(gprotocol::Logic, gprotocol::eGameStart, nullptr);
  gprotocol::GameStart noPlayers;
  net.send_protobuf_cmd(gprotocol::Logic, gprotocol::eGameStart, &noPlayers);
  net.send_json_cmd(gprotocol::System, gprotocol::eGetSysMsgReq, "{\"ver_num\":1}");
  gprotocol::EnterZoneReq unset;  // a required field never set: written with its default
  net.send_protobuf_cmd(gprotocol::Logic, gprotocol::eEnterZoneReq, &unset);

  const auto first = ReadFrame(conn);
  ASSERT_TRUE(first.has_value()) << "no well-formed frame reached the server";
  EXPECT_EQ(first->stype, gprotocol::Logic);
  EXPECT_EQ(first->ctype, gprotocol::eNextFrameOpts);
  gprotocol::NextFrameOpts decoded;
  ASSERT_TRUE(decoded.ParseFromArray(first->body.data(), static_cast<int>(first->body.size())));
  EXPECT_EQ(decoded.frameid(), 41);
  EXPECT_EQ(decoded.matchid(), -7);
  ASSERT_EQ(decoded.opts_size(), 2);
  EXPECT_EQ(decoded.opts(0).x(), -120);
  EXPECT_FALSE(decoded.opts(1).has_x() || decoded.opts(1).has_y()) << "unset optional fields are not written";
  EXPECT_EQ(decoded.opts(1).x(), 0);

  for (const char* what : {"a command without body", "a GameStart without players"}) {
    const auto empty = ReadFrame(conn);
    ASSERT_TRUE(empty.has_value()) << what;
    EXPECT_EQ(empty->ctype, gprotocol::eGameStart) << what;
    EXPECT_TRUE(empty->body.empty()) << what << " is a 10-byte frame";
  }
  const auto json = ReadFrame(conn);
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(json->stype, gprotocol::System);
  EXPECT_EQ(json->body, ToBytes("{\"ver_num\":1}"));
  const auto zone = ReadFrame(conn);
  ASSERT_TRUE(zone.has_value());
  EXPECT_EQ(zone->ctype, gprotocol::eEnterZoneReq);
  EXPECT_EQ(zone->body, (Bytes{0x08, 0x00})) << "zid 0, written though never set";

  // server -> client, with a field this side does not know (number 15, varint 300)
  gprotocol::LogicFrame frame;
  frame.set_frameid(9);
  auto* unsync = frame.add_unsync_frames();
  unsync->set_frameid(8);
  auto* opt = unsync->add_opts();
  opt->set_seatid(1);
  opt->set_opt_type(2);
  opt->set_y(55);
  std::string body = frame.SerializeAsString();
  body += std::string{'\x78', '\xAC', '\x02'};
  SendAll(conn, Frame(gprotocol::Logic, gprotocol::eLogicFrame, ToBytes(body)));
  ASSERT_TRUE(ReceiveCount(1));
  ASSERT_EQ(received_[0].ctype, gprotocol::eLogicFrame);

  const auto got = proto_man::protobuf_deserialize<gprotocol::LogicFrame>(received_[0].body);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->frameid(), 9);
  ASSERT_EQ(got->unsync_frames_size(), 1);
  ASSERT_EQ(got->unsync_frames(0).opts_size(), 1);
  EXPECT_EQ(got->unsync_frames(0).opts(0).y(), 55);
  EXPECT_EQ(got->SerializeAsString(), body) << "the unknown field is written again";

  // Bodies are outside input: a truncated one decodes to nothing.
  const Bytes truncated(received_[0].body.begin(), received_[0].body.end() - 4);
  EXPECT_FALSE(proto_man::protobuf_deserialize<gprotocol::LogicFrame>(truncated).has_value());
}

}  // namespace
