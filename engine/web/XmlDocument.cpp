#include "engine/web/XmlDocument.h"

#include <pugixml.hpp>

namespace eng {

namespace {
pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }
}  // namespace

std::string XmlElement::Name() const { return node_ ? Node(node_).name() : ""; }

XmlElement XmlElement::Child(std::string_view name) const {
  if (!node_) return {};
  return XmlElement(Node(node_).child(std::string(name).c_str()).internal_object());
}

std::optional<std::string> XmlElement::Attribute(std::string_view name) const {
  if (!node_) return std::nullopt;
  pugi::xml_attribute a = Node(node_).attribute(std::string(name).c_str());
  if (!a) return std::nullopt;
  return std::string(a.value());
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
  return XmlElement(Node(node_).append_child(std::string(name).c_str()).internal_object());
}

XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(std::string_view text) {
  doc_->reset();
  error_.clear();
  const pugi::xml_parse_result parsed = doc_->load_buffer(text.data(), text.size());
  if (parsed) return true;
  error_ = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
  doc_->reset();
  return false;
}

XmlElement XmlDocument::Root(std::string_view name) const {
  return XmlElement(doc_->child(std::string(name).c_str()).internal_object());
}

}  // namespace eng
