// Compiler diagnostics (one log line per message, with the source position) and the types dump.
#include <cctype>

#include "compiler/registry/types.h"
#include "support/core/error_log.h"
#include "support/core/runtime_switches.h"
#include "support/core/text_format.h"

namespace {

constexpr size_t kReportBuffer = 2048;  // a message keeps at most kReportBuffer - 1 bytes

// Cuts UTF-8 text to at most max bytes without splitting a character.
void cut_utf8(std::string& text, size_t max) {
    if (text.size() <= max) return;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

std::string type_name(const Types& t, int32_t id) {
    const TypeRecord* r = t.type_record(id);
    return r ? r->name : std::string("?");
}

// ", " + each argument's type name from index first, ", ..." when variadic, then ")" and the result.
std::string signature_tail(const Types& t, const TypeRecord* f, size_t first, bool leading_comma) {
    std::string out;
    for (size_t i = first; i < f->args.size(); ++i) {
        if (leading_comma || i > first) out += ", ";
        out += type_name(t, f->args[i]);
    }
    if (f->varargs) out += (leading_comma || f->args.size() > first) ? ", ..." : "...";
    out += ")";
    if (f->return_type != TYPE_VOID) out += " returns " + type_name(t, f->return_type);
    if (runtime_switches().show_internal) out += "   // " + f->mangled;
    return out;
}

}  // namespace

void Types::report_text(int level, const char* format, va_list ap) {
    std::string message;
    format_vtext(message, format, ap, false);
    cut_utf8(message, kReportBuffer - 1);
    if (level >= LOG_ERROR) ++error_count_;
    log_printf(level, "%ls(%d) : %s", source_file_.c_str(), source_line_, message.c_str());
}

void Types::report(int level, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    report_text(level, format, ap);
    va_end(ap);
}

void Types::report_suspect(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    report_text(runtime_switches().strict ? LOG_ERROR : LOG_WARN, format, ap);
    va_end(ap);
}

void Types::dump_types() {
    bool dot = runtime_switches().use_dot;
    for (auto& [id, r] : records_) r->printed = false;
    if (dot) std::fprintf(dump_stream_, "digraph G {\n   rankdir=LR;\n");
    for (auto& [id, r] : records_) {
        if (r->kind != KIND_CLASS) continue;
        r->printed = true;
        dump_class(r.get());
    }
    if (!dot) {
        for (auto& [id, r] : records_) {
            if (r->kind != KIND_FUNCTION || r->printed) continue;
            r->printed = true;
            std::string line = "method " + r->name + "(" + signature_tail(*this, r.get(), 0, false);
            std::fprintf(dump_stream_, "%s\n", line.c_str());
        }
    } else {
        std::fprintf(dump_stream_, "}\n");
    }
    std::fflush(dump_stream_);
}

void Types::dump_class(TypeRecord* klass) {
    if (runtime_switches().use_dot) {
        if (klass->base) std::fprintf(dump_stream_, "   %s -> %s;\n", klass->base->name.c_str(), klass->name.c_str());
        return;
    }
    if (klass->base)
        std::fprintf(dump_stream_, "%s : %s\n", klass->name.c_str(), klass->base->name.c_str());
    else
        std::fprintf(dump_stream_, "%s\n", klass->name.c_str());
    for (ConstantRecord* c : klass->constants)
        std::fprintf(dump_stream_, "   constant %s %s = %s\n", type_name(*this, c->type).c_str(), c->name.c_str(),
                     value_to_text(c->value).c_str());
    for (const auto* list : {&klass->members, &klass->aliases})
        for (MemberRecord* m : *list)
            if (!m->name.empty() && std::islower(static_cast<unsigned char>(m->name[0])))
                std::fprintf(dump_stream_, "   property %s %s\n", type_name(*this, m->type).c_str(), m->name.c_str());
    if (!klass->pointer) return;
    for (auto& [id, r] : records_) {
        if (r->kind != KIND_FUNCTION || r->args.empty() || r->args[0] != klass->pointer->id) continue;
        r->printed = true;
        std::string line = "   method " + r->name + "(" + klass->name + " self" + signature_tail(*this, r.get(), 1, true);
        std::fprintf(dump_stream_, "%s\n", line.c_str());
    }
}
