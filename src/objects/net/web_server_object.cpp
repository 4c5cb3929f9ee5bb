// The web_server and web_request natives over CivetWeb.
//
// A server's handler is resolved once, on the script thread, when it starts; its request threads
// then call the handler's machine code directly through a plain C pointer, under the fault guard,
// with the server's layer as the thread's current layer. They never use the type registry.
#include "objects/net/web_server_object.h"

#include <arpa/inet.h>
#include <civetweb.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "compiler/registry/types.h"
#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "support/core/error_log.h"
#include "support/core/fault_guard.h"
#include "support/core/gc.h"
#include "support/core/library_globals.h"
#include "support/core/thread_slots.h"

namespace {

using Handler = void (*)(object* server, object* request);

// What a request thread needs of its server. Filled by start on the script thread and never changed
// afterwards; it outlives every request thread of its server (freed after mg_stop returned).
struct ServerEntry {
    // Not kept alive by the entry: a server whose object is collected is stopped by its finaliser.
    const web_server* server = nullptr;
    Layer* layer = nullptr;
    Handler handler = nullptr;  // null: no on_web_request, requests are left to the library
    size_t request_size = sizeof(web_request);
};

// The running servers by context. Only start, stop, the finaliser and shutdown change it.
std::mutex g_lock;
std::map<mg_context*, std::unique_ptr<ServerEntry>>& servers() {
    static auto* table = new std::map<mg_context*, std::unique_ptr<ServerEntry>>();
    return *table;
}

// The server whose request the calling thread is running a handler for (null on other threads).
thread_local const mg_context* t_serving = nullptr;
// The request whose answer this thread has begun writing: only an answer's first bytes carry its
// status line.
thread_local const web_request* t_answer_begun = nullptr;

// Gives the calling thread a slot table while in scope, unless it has one already.
class SlotTableScope {
public:
    SlotTableScope() : attached_(!thread_slots_attached()) {
        if (attached_) thread_slots_attach();
    }
    ~SlotTableScope() {
        if (attached_) thread_slots_detach();
    }
    SlotTableScope(const SlotTableScope&) = delete;
    SlotTableScope& operator=(const SlotTableScope&) = delete;

private:
    bool attached_;
};


int server_log_message(const mg_connection*, const char* message) {
    log_printf(LOG_WARN, "%s", message ? message : "");
    return 1;
}

bool is_bare_port(const std::string& entry) {
    size_t digits = 0;
    while (digits < entry.size() && std::isdigit(static_cast<unsigned char>(entry[digits]))) ++digits;
    if (digits == 0) return false;
    return digits == entry.size() || (digits + 1 == entry.size() && (entry[digits] == 's' || entry[digits] == 'r'));
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A new web_request for the connection with every member filled, on the collected heap; the
// caller's stack keeps it alive.
web_request* new_request(const ServerEntry& entry, mg_connection* conn, const mg_request_info* info) {
    auto* request = reinterpret_cast<web_request*>(gcmalloc__Pc__i(static_cast<int32_t>(entry.request_size)));
    if (!request) return nullptr;
    C1__v__PZ11web_request(request);
    request->base.type = TYPE_WEB_REQUEST;
    request->request_method = string_from_utf8(info->request_method);
    request->uri = string_from_utf8(info->request_uri);
    request->http_version = string_from_utf8(info->http_version);
    request->query_string = string_from_utf8(info->query_string);
    request->remote_user = string_from_utf8(info->remote_user);
    request->remote_ip = string_from_std_string(web_client_address_text(info->remote_addr));
    request->remote_port = info->remote_port;
    request->status_code = 0;  // nothing has been answered yet
    request->is_ssl = info->is_ssl != 0;
    for (int i = 0; i < info->num_headers; ++i) {
        const mg_header& header = info->http_headers[i];
        if (!header.name) continue;
        string* name = string_from_utf8(header.name);
        auto* slot = static_cast<string**>(str_ix_create__Pv__PPZ3mapiPZ6string(&request->headers, TYPE_STRING, name));
        if (slot) *slot = string_from_utf8(header.value);
    }
    request->CONN = conn;
    return request;
}

struct HandlerCall {
    Handler handler;
    object* server;
    object* request;
};

// The library's request callback: non-zero when the script handled the request.
int server_begin_request(mg_connection* conn) {
    const mg_request_info* info = mg_get_request_info(conn);
    const auto* entry = info ? static_cast<const ServerEntry*>(info->user_data) : nullptr;
    if (!entry || !entry->handler || !entry->layer || !layer_is_live(entry->layer)) return 0;
    // The thread is known to the collector exactly while it runs script code: the library's own
    // waits on its sockets must not meet the collector's stop signal, which ends them as failures.
    GcThreadScope registered;
    SlotTableScope slots;
    set_current_layer(entry->layer);
    web_request* request = new_request(*entry, conn, info);
    int handled = 0;
    if (request) {
        HandlerCall call{entry->handler, const_cast<object*>(&entry->server->base), &request->base};
        const mg_context* outer = t_serving;
        t_serving = mg_get_context(conn);
        t_answer_begun = nullptr;
        // A fault in the handler ends this request only; what it wrote so far is the answer.
        run_guarded("on_web_request", [](void* c) {
            auto* call = static_cast<HandlerCall*>(c);
            call->handler(call->server, call->request);
        }, &call);
        t_serving = outer;
        request->CONN = nullptr;
        handled = 1;
    }
    set_current_layer(nullptr);
    return handled;
}

// Stops the server of the table entry, when the table still has it, and frees the entry once
// its threads have ended. only_for: when set, only the server that object started.
void stop_server(mg_context* context, const web_server* only_for) {
    std::unique_ptr<ServerEntry> entry;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        auto it = servers().find(context);
        if (it == servers().end() || (only_for && it->second->server != only_for)) return;
        entry = std::move(it->second);
        servers().erase(it);
    }
    mg_stop(context);
}

}  // namespace

std::string web_server_listening_ports(const std::string& port) {
    std::string ports;
    size_t start = 0;
    for (;;) {
        size_t comma = port.find(',', start);
        std::string entry = trimmed(port.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (start > 0) ports += ',';
        ports += is_bare_port(entry) ? "127.0.0.1:" + entry : entry;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ports;
}

std::string web_client_address_text(const std::string& address) {
    unsigned char bytes[16];
    const unsigned char* v4 = nullptr;
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1) {
        v4 = bytes;
    } else if (inet_pton(AF_INET6, address.c_str(), bytes) == 1) {
        static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::equal(mapped, mapped + 12, bytes)) v4 = bytes + 12;
    }
    if (!v4) return address;
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", v4[0], v4[1], v4[2], v4[3]);
    return text;
}

int32_t web_reply_status_code(const std::string& bytes) {
    // "HTTP/" version SP three digits, then SP, CR or the end of the bytes.
    if (bytes.compare(0, 5, "HTTP/") != 0) return 0;
    size_t at = 5;
    while (at < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[at])) || bytes[at] == '.')) ++at;
    if (at == 5 || at >= bytes.size() || bytes[at] != ' ') return 0;
    ++at;
    if (at + 3 > bytes.size()) return 0;
    int32_t code = 0;
    for (size_t i = at; i < at + 3; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(bytes[i]))) return 0;
        code = code * 10 + (bytes[i] - '0');
    }
    if (at + 3 < bytes.size() && bytes[at + 3] != ' ' && bytes[at + 3] != '\r') return 0;
    return code >= 100 ? code : 0;
}

void web_servers_stop_all() {
    std::vector<mg_context*> running;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        for (const auto& [context, entry] : servers()) running.push_back(context);
    }
    for (mg_context* context : running) stop_server(context, nullptr);
}

extern "C" {

void C1__v__PZ10web_server(web_server* self) {
    if (!self) return;
    object_construct(&self->base);
    self->port = string_from_utf8("80");
    self->CTX = nullptr;
}

void D1__v__PZ10web_server(web_server* self) {
    if (self && self->CTX) stop_server(static_cast<mg_context*>(self->CTX), self);
}

void start__v__PZ10web_server(web_server* self) {
    if (!self) return;
    if (t_serving) {
        log_printf(LOG_WARN, "web_server.start: refused inside on_web_request.");
        return;
    }
    if (self->CTX) {
        log_printf(LOG_WARN, "web_server.start: the server is already running; stop it first.");
        return;
    }
    auto entry = std::make_unique<ServerEntry>();
    entry->server = self;
    Layer* layer = self->base.LAYER;
    if (layer && layer_is_live(layer)) {
        Types* types = types_of(layer);
        int32_t server_type = types->type_record(self->base.type) ? self->base.type : TYPE_WEB_SERVER;
        std::vector<int32_t> args{types->pointer_type_of(server_type), types->pointer_type_of(TYPE_WEB_REQUEST)};
        entry->layer = layer;
        entry->handler = reinterpret_cast<Handler>(types->invoker().code_address(nullptr, "on_web_request", TYPE_VOID, args));
        int64_t declared = types->size_of(TYPE_WEB_REQUEST);
        if (declared > static_cast<int64_t>(entry->request_size)) entry->request_size = static_cast<size_t>(declared);
    }
    assert(entry->request_size >= sizeof(web_request));
    std::string ports = web_server_listening_ports(string_to_utf8(self->port));
    const char* options[] = {"listening_ports", ports.c_str(), nullptr};
    mg_callbacks callbacks{};
    callbacks.begin_request = server_begin_request;
    callbacks.log_message = server_log_message;
    mg_context* context = mg_start(&callbacks, entry.get(), options);
    if (!context) return;
    self->CTX = context;
    std::lock_guard<std::mutex> hold(g_lock);
    servers()[context] = std::move(entry);
}

void stop__v__PZ10web_server(web_server* self) {
    if (!self || !self->CTX) return;
    if (t_serving) {
        // Stopping waits for every request to end, this one included.
        log_printf(LOG_WARN, "web_server.stop: refused inside on_web_request.");
        return;
    }
    auto* context = static_cast<mg_context*>(self->CTX);
    self->CTX = nullptr;
    stop_server(context, nullptr);
}

void C1__v__PZ11web_request(web_request* self) {
    if (!self) return;
    object_construct(&self->base);
    self->request_method = self->uri = self->http_version = self->query_string = nullptr;
    self->remote_user = self->remote_ip = nullptr;
    self->remote_port = self->status_code = 0;
    self->is_ssl = false;
    self->headers = nullptr;
    self->CONN = nullptr;
}

void D1__v__PZ11web_request(web_request*) {}

void reply__v__PZ11web_requestPZ6string(web_request* self, const string* text) {
    if (!self || !self->CONN || string_is_empty(text)) return;
    struct Write {
        mg_connection* connection;
        std::string bytes;
    } write{static_cast<mg_connection*>(self->CONN), string_to_utf8(text)};
    if (t_answer_begun != self) {
        t_answer_begun = self;
        self->status_code = web_reply_status_code(write.bytes);
    }
    // A slow client may keep the write waiting: the collector meanwhile neither interrupts nor waits
    // for it.
    gc_run_blocking([](void* w) {
        auto* out = static_cast<Write*>(w);
        mg_write(out->connection, out->bytes.data(), out->bytes.size());
    }, &write);
}

}  // extern "C"
