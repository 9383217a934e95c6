#pragma once
// A plain tree of keyed nodes, kept in the order the nodes were added. The windows' trees show
// it; the keys are TreeNodeKeys.
#include <string>
#include <vector>

namespace tavlen::shell {

struct TreeNode {
    std::string key;
    std::string parentKey;  // "" for a top-level node
    std::string text;
    bool firstPicture = false;  // subjects and roots; every other node shows the second picture
};

class NodeTree {
  public:
    // Adds a node; false (nothing added) when the key is taken or the parent is unknown.
    bool Add(const std::string& parentKey, const std::string& key, const std::string& text,
             bool firstPicture);
    void Clear() { nodes_.clear(); }

    const std::vector<TreeNode>& nodes() const { return nodes_; }
    bool empty() const { return nodes_.empty(); }
    const TreeNode* Find(const std::string& key) const;
    // The parent of the node with that key; nullptr for a top-level or unknown node.
    const TreeNode* ParentOf(const std::string& key) const;

  private:
    std::vector<TreeNode> nodes_;
};

}  // namespace tavlen::shell
