#include "engine/web/XmlDocument.h"

#include <bit>
#include <cstring>
#include <type_traits>
#include <pugixml.hpp>

namespace eng {

namespace {
pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

bool SameName(const char* parsed, std::string_view name) { return XmlSameName(parsed, name); }

// Whether a pugixml handle holds a node or an attribute. The handles are one pointer, so the
// test needs no call into the library, which the gathering loops make for every entry.
template <class Handle>
bool Present(const Handle& h) {
  if constexpr (sizeof(Handle) == sizeof(void*) && std::is_trivially_copyable_v<Handle>)
    return std::bit_cast<const void*>(h) != nullptr;
  else
    return bool(h);
}

// XmlNameKey of a NUL-terminated name that is followed by at least eight readable bytes: one
// load, and the bytes from its first zero on cleared.
std::uint64_t PaddedKey(const char* name) {
  std::uint64_t word;
  std::memcpy(&word, name, sizeof word);
  if constexpr (std::endian::native != std::endian::little) return XmlNameKey(name);
  // The lowest zero byte's high bit (bytes above it may be flagged wrongly, and are cut anyway).
  const std::uint64_t zeros = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
  if (!zeros) return word;
  const int bit = std::countr_zero(zeros);  // 7, 15, ... for the byte that is zero
  return word & ((std::uint64_t(1) << (bit - 7)) - 1);
}

pugi::xml_attribute FindAttribute(pugi::xml_node_struct* node, std::string_view name) {
  for (pugi::xml_attribute a = Node(node).first_attribute(); a; a = a.next_attribute())
    if (SameName(a.name(), name)) return a;
  return {};
}

pugi::xml_node FindChild(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && SameName(c.name(), name)) return c;
  return {};
}
}  // namespace

namespace {
// Names the parser left in the document's own text have its padding behind them; the ones added
// since (or converted from another encoding) live elsewhere and are read byte by byte.
struct Keys {
  explicit Keys(const XmlDocument* doc, const std::string* text) {
    if (doc && text->size() >= XmlDocument::kPadding) {
      begin = text->data();
      end = begin + text->size() - XmlDocument::kPadding;
    }
  }
  std::uint64_t operator()(const char* name) const {
    return name >= begin && name < end ? PaddedKey(name) : XmlNameKey(name);
  }
  const char* begin = nullptr;
  const char* end = nullptr;
};
}  // namespace

std::uint64_t XmlElement::KeyOf(const char* name) const { return Keys(doc_, doc_ ? &doc_->text_ : nullptr)(name); }

std::string XmlElement::Name() const { return node_ ? Node(node_).name() : ""; }

XmlElement XmlElement::Child(std::string_view name) const {
  if (!node_) return {};
  return XmlElement(FindChild(Node(node_), name).internal_object(), doc_);
}

std::optional<std::string> XmlElement::Attribute(std::string_view name) const {
  if (auto v = AttributeView(name)) return std::string(*v);
  return std::nullopt;
}

std::optional<std::string_view> XmlElement::AttributeView(std::string_view name) const {
  if (!node_) return std::nullopt;
  pugi::xml_attribute a = FindAttribute(node_, name);
  if (!a) return std::nullopt;
  return std::string_view(a.value());
}

void XmlElement::ForEachAttribute(
    const std::function<void(std::string_view name, std::string_view value)>& visit) const {
  if (!node_) return;
  for (pugi::xml_attribute a = Node(node_).first_attribute(); a; a = a.next_attribute()) visit(a.name(), a.value());
}

void XmlElement::SetAttribute(std::string_view name, std::string_view value) {
  if (!node_) return;
  pugi::xml_node n = Node(node_);
  const std::string key(name);
  pugi::xml_attribute a = n.attribute(key.c_str());
  if (!a) a = n.append_attribute(key.c_str());
  a.set_value(std::string(value).c_str());
}

XmlElement XmlElement::AppendChild(std::string_view name) {
  if (!node_) return {};
  return XmlElement(Node(node_).append_child(std::string(name).c_str()).internal_object(), doc_);
}

XmlAttributes XmlElement::Attributes() const {
  XmlAttributes table;
  table.element_ = *this;
  if (!node_) return table;
  const Keys key(doc_, doc_ ? &doc_->text_ : nullptr);
  for (pugi::xml_attribute a = Node(node_).first_attribute(); Present(a); a = a.next_attribute()) {
    if (table.count_ == XmlAttributes::kInline) {
      table.overflow_ = true;
      break;
    }
    const char* name = a.name();
    table.names_[table.count_] = name;
    table.keys_[table.count_] = key(name);
    table.values_[table.count_++] = a.value();
  }
  return table;
}

XmlChildren XmlElement::Children() const {
  XmlChildren table;
  table.element_ = *this;
  if (!node_) return table;
  const Keys key(doc_, doc_ ? &doc_->text_ : nullptr);
  for (pugi::xml_node c = Node(node_).first_child(); Present(c); c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (table.count_ == XmlChildren::kInline) {
      table.overflow_ = true;
      break;
    }
    const char* name = c.name();
    table.names_[table.count_] = name;
    table.keys_[table.count_] = key(name);
    table.values_[table.count_++] = c.internal_object();
  }
  return table;
}

template <>
std::optional<std::string_view> XmlAttributes::Lookup(std::string_view name) const {
  return element_.AttributeView(name);
}

template <>
XmlElement XmlChildren::Lookup(std::string_view name) const {
  return element_.Child(name);
}

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(std::string_view text) {
  error_.clear();
  // The parser works in a copy of the text that the document keeps, as it would in one of its
  // own; parsing again into this document reuses that copy's memory.
  text_.assign(text);
  text_.append(kPadding, '\0');
  const pugi::xml_parse_result parsed = doc_->load_buffer_inplace(text_.data(), text.size());
  if (parsed) return true;
  error_ = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
  doc_->reset();
  return false;
}

XmlElement XmlDocument::Root(std::string_view name) const {
  return XmlElement(FindChild(*doc_, name).internal_object(), this);
}

}  // namespace eng
