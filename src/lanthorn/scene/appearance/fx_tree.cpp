/*
 * Stores the current counts of operators and connections before synchronizing the items
 * themselves, and resolves parameter paths.
 */
#include "lanthorn/scene/appearance/fx_tree.h"

#include "lanthorn/scene/core/parameter_path.h"

namespace lanthorn {

int CSLFXOperator::Synchronize() {
    const int status = NetworkNode::Synchronize();
    StoreInt(kConnectionCount, GetConnectionCount());
    return status | m_connections.SynchronizeAll();
}

int CSLFXTree::Synchronize() {
    const int status = CSLTemplate::Synchronize();
    StoreInt(kOperatorCount, GetFXOperatorCount());
    return status | m_operators.SynchronizeAll();
}

CSLAnimatableType* CSLFXTree::ParameterFromName(TextView path) {
    // A path such as "blur.gain" is tried on the operators first; the tree's own parameters are
    // asked only when that gives null.
    CSLAnimatableType* parameter = ParameterOfNamed(m_operators, path);
    return parameter ? parameter : CSLTemplate::ParameterFromName(path);
}

}  // namespace lanthorn
