#pragma once
// The dormant client of the game server's framed TCP command protocol. Nothing
// in the game creates it; once an object carries it, it connects by itself on
// its first frame and again on every frame it finds itself disconnected.
//
// Threads: each connection attempt runs on a thread of its own, which finishes
// the connect, receives, cuts frames and writes queued sends; the main thread
// starts attempts, queues sends and runs the listeners in OnFrame. close()
// (also run when the object is destroyed) cancels a pending connect or an open
// connection and joins that thread, so nothing completes on a dead object.
//
// The client connects only to server_ip:port, read when an attempt starts;
// nothing it receives changes them. One that is no address is logged once, not
// at every frame's retry. It trusts its peer, so it stays dormant.
// Message bodies are never logged (some carry credentials).

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "online/TcpFrameReader.h"
#include "online/proto_man.h"
#include "shell/SceneSingleton.h"

class NetMgr : public SceneSingleton<NetMgr> {
 public:
  enum class State : std::uint8_t { Disconnect = 0, Connecting = 1, Connected = 2 };
  using net_handler = std::function<void(const cmd_msg&)>;

  NetMgr() = default;
  ~NetMgr() override;
  NetMgr(const NetMgr&) = delete;
  NetMgr& operator=(const NetMgr&) = delete;

  // settings: the only address ever connected to
  std::string server_ip = "127.0.0.1";  ///< an IPv4 address, not a name
  int port = 6080;

  // hooks
  void OnStarted() override;    ///< the first connect
  void OnFrame() override;      ///< reconnects when disconnected, else runs the listeners of received commands
  void OnDestroyed() override;  ///< close()

  // sends, main thread; dropped while not connected, or when the payload exceeds 65533 bytes
  void send_protobuf_cmd(int stype, int ctype, const google::protobuf::MessageLite* body);  ///< body may be null
  void send_json_cmd(int stype, int ctype, std::string_view json_body);  ///< an empty text sends no body

  // listeners, run on the main thread in the order added
  /// Returns a token naming the handler for remove_service_listener.
  int add_service_listener(int stype, net_handler handler);
  /// A service type whose list becomes empty is removed.
  void remove_service_listener(int stype, int token);

  // connection, main thread
  void connect_to_server();  ///< starts an attempt when disconnected
  void close();              ///< cancels and joins whatever is pending; ends Disconnect

  State GetState() const { return state.load(); }
  bool IsConnected() const { return is_connect.load(); }

 private:
  struct listener {
    int token;
    net_handler handler;
  };

  void sendFrame(std::optional<std::vector<std::uint8_t>> payload);
  void joinRecvThread();
  bool ensureWakeFd();
  void drainWake();

  // receive thread
  void thread_recv_worker(int client_socket, std::string endpoint);
  bool awaitConnected(int client_socket);
  void recvLoop(int client_socket, TcpFrameReader& reader);
  bool flushSends(int client_socket);

  std::atomic<bool> is_connect{false};  ///< connected and the receive thread running
  std::thread recv_thread;              ///< the current attempt's thread; joined before the next
  std::atomic<State> state{State::Disconnect};
  std::atomic<bool> stopping_{false};  ///< close() asks the thread to end
  int wakeFd_ = -1;                    ///< eventfd: wakes the thread for a send or a close

  std::mutex netEventsLock_;
  std::deque<cmd_msg> net_events;  ///< received commands waiting for the main thread

  std::mutex sendLock_;
  std::deque<std::vector<std::uint8_t>> outbox_;  ///< frames waiting for the socket
  std::size_t outboxSent_ = 0;                    ///< bytes of outbox_.front() already written

  std::map<int, std::vector<listener>> event_listeners;
  int nextListenerToken_ = 1;
  std::string reportedBadAddress_;  ///< "server_ip:port" last reported as no address; empty after a good one
};
