/*
 * Moves commands between the main thread and one worker thread per connection. Sends are packed,
 * framed and queued in outbox_, and an eventfd wakes the worker from poll to write them; received
 * bytes are cut into commands that wait in net_events until OnFrame dispatches them. Each queue
 * has its own mutex, and the state flags are atomics. The main thread moves state to Connecting,
 * the worker to Connected and at its end back to Disconnect, which OnFrame takes as its cue to
 * reconnect. The worker has to be joined before another starts or the eventfd is closed.
 */
#include "online/NetMgr.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "online/tcp_packer.h"

REGISTER_COMPONENT(NetMgr)

namespace {

std::string errnoText(int error) { return std::strerror(error); }

}  // namespace

NetMgr::~NetMgr() {
  close();
  // Only after close() has joined the worker, which polls this descriptor until it ends.
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void NetMgr::OnStarted() {
  state = State::Disconnect;
  connect_to_server();
}

void NetMgr::OnFrame() {
  // Commands still in net_events when a connection ends are kept, and are dispatched on a later
  // frame that does not find Disconnect.
  if (state == State::Disconnect) {
    connect_to_server();
    return;
  }
  std::deque<cmd_msg> ready;
  {
    std::lock_guard lock(netEventsLock_);
    // Taking the whole queue keeps the lock short: handlers run without it, so the worker can go
    // on appending meanwhile.
    ready.swap(net_events);
  }
  for (const cmd_msg& msg : ready) {
    const auto found = event_listeners.find(msg.stype);
    if (found == event_listeners.end()) continue;  // nobody listens to this service
    // Over a copy: a handler may add or remove listeners.
    const std::vector<listener> handlers = found->second;
    // A handler removed by an earlier one in this loop still gets this message; one added here
    // starts with the next message.
    for (const listener& entry : handlers) entry.handler(msg);
  }
}

void NetMgr::OnDestroyed() { close(); }

// sends

void NetMgr::send_protobuf_cmd(int stype, int ctype, const google::protobuf::MessageLite* body) {
  if (state != State::Connected) return;
  sendFrame(proto_man::pack_protobuf_cmd(stype, ctype, body));
}

void NetMgr::send_json_cmd(int stype, int ctype, std::string_view json_body) {
  if (state != State::Connected) return;
  sendFrame(proto_man::pack_json_cmd(stype, ctype, json_body));
}

void NetMgr::sendFrame(std::optional<std::vector<std::uint8_t>> payload) {
  if (!payload) return;
  auto frame = tcp_packer::pack(*payload);
  if (!frame) return;  // over 65533 bytes: dropped without a word
  {
    std::lock_guard lock(sendLock_);
    outbox_.push_back(std::move(*frame));
  }
  // Signalled after the push, so the woken worker finds the frame and goes on to flushSends;
  // otherwise it could sleep in poll until the server sent something.
  if (wakeFd_ >= 0) eventfd_write(wakeFd_, 1);
}

// listeners

int NetMgr::add_service_listener(int stype, net_handler handler) {
  if (!handler) {
    engine::Log::Error("NetMgr::add_service_listener: no handler for service " + std::to_string(stype));
    return 0;
  }
  // Tokens start at 1 and are shared by all services, so the 0 returned for an empty handler never
  // names a listener.
  const int token = nextListenerToken_++;
  event_listeners[stype].push_back({token, std::move(handler)});
  return token;
}

void NetMgr::remove_service_listener(int stype, int token) {
  const auto found = event_listeners.find(stype);
  if (found == event_listeners.end()) return;
  std::erase_if(found->second, [token](const listener& entry) { return entry.token == token; });
  if (found->second.empty()) event_listeners.erase(found);
}

// connection

void NetMgr::connect_to_server() {
  if (state != State::Disconnect) return;
  // Needed even after the thread has ended: assigning to a std::thread that is still joinable
  // terminates the program.
  joinRecvThread();  // the last attempt's thread has ended or is ending
  if (!ensureWakeFd()) return;
  // Set before the worker starts, so that the Connected or Disconnect it stores later is not
  // overwritten.
  state = State::Connecting;

  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (inet_pton(AF_INET, server_ip.c_str(), &address.sin_addr) != 1 || port <= 0 || port > 0xFFFF) {
    // Retried every frame: said once for each address, not sixty times a second.
    const std::string given = server_ip + ":" + std::to_string(port);
    if (given != reportedBadAddress_) {
      reportedBadAddress_ = given;
      engine::Log::Error("NetMgr: the server address \"" + given + "\" is not an IPv4 address and port");
    }
    state = State::Disconnect;
    return;
  }
  reportedBadAddress_.clear();
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const std::string endpoint = server_ip + ":" + std::to_string(port);

  const int client_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (client_socket < 0) {
    engine::Log::Warning("NetMgr: socket failed: " + errnoText(errno));
    state = State::Disconnect;
    return;
  }
  // The socket is non-blocking, so EINPROGRESS is the usual answer; awaitConnected waits for the
  // outcome on the worker.
  if (::connect(client_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
      errno != EINPROGRESS) {
    engine::Log::Warning("NetMgr: connect to " + endpoint + " failed: " + errnoText(errno));
    ::close(client_socket);
    state = State::Disconnect;
    return;
  }

  // No worker runs at this point, so leftovers of the last attempt can be cleared. A stopping_
  // left true by close() would end the new worker at once.
  drainWake();
  stopping_ = false;
  {
    std::lock_guard lock(sendLock_);
    outbox_.clear();
    outboxSent_ = 0;
  }
  // Once started, the worker owns client_socket and closes it; if it cannot start, the socket is
  // closed here.
  try {
    recv_thread = std::thread(&NetMgr::thread_recv_worker, this, client_socket, endpoint);
  } catch (const std::system_error& error) {
    engine::Log::Warning(std::string("NetMgr: no thread for the connection: ") + error.what());
    ::close(client_socket);
    state = State::Disconnect;
  }
}

void NetMgr::close() {
  // The flag goes up before the wake, so the woken worker sees it. Its poll has no timeout:
  // without the wake, the join could block for good.
  stopping_ = true;
  if (wakeFd_ >= 0) eventfd_write(wakeFd_, 1);
  joinRecvThread();
  state = State::Disconnect;
  is_connect = false;
  std::lock_guard lock(sendLock_);
  outbox_.clear();
  outboxSent_ = 0;
}

void NetMgr::joinRecvThread() {
  if (recv_thread.joinable()) recv_thread.join();
}

bool NetMgr::ensureWakeFd() {
  if (wakeFd_ >= 0) return true;
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ >= 0) return true;
  engine::Log::Error("NetMgr: eventfd failed: " + errnoText(errno));
  return false;
}

// One read resets the eventfd's counter to zero, so three sends signalled before the worker wakes
// cost it a single wake-up.
void NetMgr::drainWake() {
  eventfd_t count = 0;
  if (wakeFd_ >= 0) eventfd_read(wakeFd_, &count);  // non-blocking: fails harmlessly when nothing is pending
}

// receive thread

void NetMgr::thread_recv_worker(int client_socket, std::string endpoint) {
  // A fresh reader per connection: an old stream's half frame never reaches a new one.
  TcpFrameReader reader;
  if (awaitConnected(client_socket)) {
    is_connect = true;
    state = State::Connected;
    engine::Log::Info("connect to server success " + endpoint + "!");
    recvLoop(client_socket, reader);
  }
  reader.reset();
  ::shutdown(client_socket, SHUT_RDWR);
  ::close(client_socket);
  {
    // Frames not fully written are discarded with the connection, not resent on the next one.
    std::lock_guard lock(sendLock_);
    outbox_.clear();
    outboxSent_ = 0;
  }
  engine::Log::Info("exit recv thread");
  is_connect = false;
  state = State::Disconnect;  // last: from here on the main thread may start the next attempt
}

// Waits without a time limit of its own: it ends when the system reports the connect's outcome or
// close() wakes it.
bool NetMgr::awaitConnected(int client_socket) {
  while (!stopping_) {
    pollfd fds[2] = {{client_socket, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      engine::Log::Warning("NetMgr: poll failed: " + errnoText(errno));
      return false;
    }
    if (fds[1].revents & POLLIN) drainWake();
    if (stopping_) return false;
    if (fds[0].revents == 0) continue;
    int error = 0;
    socklen_t length = sizeof error;
    // A socket turns writable on failure as well as on success; only SO_ERROR tells the two apart.
    if (::getsockopt(client_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) {
      engine::Log::Warning("NetMgr: connect failed: " + errnoText(error));
      return false;
    }
    return true;
  }
  return false;
}

void NetMgr::recvLoop(int client_socket, TcpFrameReader& reader) {
  std::vector<cmd_msg> received;
  while (!stopping_) {
    bool sending = false;
    {
      std::lock_guard lock(sendLock_);
      sending = !outbox_.empty();
    }
    // POLLOUT is asked for only while frames wait: an idle socket is nearly always writable, and
    // poll would return at once, over and over.
    const short socketEvents = static_cast<short>(POLLIN | (sending ? POLLOUT : 0));
    pollfd fds[2] = {{client_socket, socketEvents, 0}, {wakeFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      engine::Log::Warning("NetMgr: poll failed: " + errnoText(errno));
      return;
    }
    if (fds[1].revents & POLLIN) drainWake();
    if (stopping_) return;

    // Hang-ups and errors also go through recv, which delivers any remaining bytes first and then
    // returns 0 or the error.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const std::span<std::uint8_t> space = reader.free_space();
      const ssize_t count = ::recv(client_socket, space.data(), space.size(), MSG_DONTWAIT);
      if (count == 0) {
        engine::Log::Info("NetMgr: the server closed the connection");
        return;
      }
      if (count < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
        engine::Log::Warning("NetMgr: recv failed: " + errnoText(errno));
        return;
      }
      received.clear();
      if (!reader.on_recv_tcp_data(static_cast<int>(count), received)) {
        engine::Log::Warning("NetMgr: protocol error (a frame shorter than its headers); dropping the connection");
        return;
      }
      if (!received.empty()) {
        std::lock_guard lock(netEventsLock_);
        for (cmd_msg& msg : received) net_events.push_back(std::move(msg));
      }
    }
    if (!flushSends(client_socket)) return;
  }
}

// Writes until the queue is empty or the socket is full. If a 1000-byte frame gets 600 bytes out,
// outboxSent_ stays 600 and the next call sends the remaining 400. The lock is held throughout,
// but MSG_DONTWAIT keeps sendFrame from waiting on the network. MSG_NOSIGNAL turns a broken
// connection into an error return instead of a SIGPIPE that would end the process.
bool NetMgr::flushSends(int client_socket) {
  std::lock_guard lock(sendLock_);
  while (!outbox_.empty()) {
    const std::vector<std::uint8_t>& frame = outbox_.front();
    const ssize_t count =
        ::send(client_socket, frame.data() + outboxSent_, frame.size() - outboxSent_, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;  // the rest when the socket has room
      engine::Log::Warning("NetMgr: send failed: " + errnoText(errno));
      return false;
    }
    outboxSent_ += static_cast<std::size_t>(count);
    if (outboxSent_ == frame.size()) {
      outbox_.pop_front();
      outboxSent_ = 0;
    }
  }
  return true;
}
