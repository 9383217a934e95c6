/*
 * Keeps the tree as a flat list in which a node names its parent by key, so Find and ParentOf scan
 * from the front.
 */
#include "shell/paper_tree/node_tree.h"

namespace tavlen::shell {

bool NodeTree::Add(const std::string& parentKey, const std::string& key, const std::string& text,
                   bool firstPicture) {
    if (key.empty() || Find(key) != nullptr) return false;
    // A parent must be added before its children; an empty parentKey makes a top-level node.
    if (!parentKey.empty() && Find(parentKey) == nullptr) return false;
    // This may move the stored nodes, so pointers from Find or ParentOf must not be kept across an
    // Add.
    nodes_.push_back(TreeNode{key, parentKey, text, firstPicture});
    return true;
}

const TreeNode* NodeTree::Find(const std::string& key) const {
    for (const auto& node : nodes_) {
        if (node.key == key) return &node;
    }
    return nullptr;
}

const TreeNode* NodeTree::ParentOf(const std::string& key) const {
    const TreeNode* node = Find(key);
    return node && !node->parentKey.empty() ? Find(node->parentKey) : nullptr;
}

}  // namespace tavlen::shell
