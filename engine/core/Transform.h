#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are derived
// on demand from the parent chain. The local-to-world matrix is remembered together with what it was
// made from (the local values, the parent and the parent's matrix) and made again as soon as any of them
// differs, so a moved parent is seen at once and the matrix is the one the chain gives.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    /// Local-to-world matrix (world space).
    glm::mat4 LocalToWorld() const;
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    /// Product of the scales up the chain (exact without rotated non-uniform parents).
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    /// Rotates so that forward points at the target (world space), keeping worldUp up.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    /// Number of the current local-to-world matrix: it changes exactly when the local values of this
    /// transform or of one up its chain (or the chain itself) changed since it was last asked.
    uint64_t worldGeneration() const { return WorldMatrix(), world_.generation; }

private:
    // The last local-to-world matrix and what it came from; generation numbers the matrices made by all
    // transforms, so a child notices that its parent's matrix was made again.
    struct WorldCache {
        glm::vec3 position{0.0f}, scale{0.0f};
        glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
        const Transform* parent = nullptr;
        uint64_t parentGeneration = 0;
        uint64_t generation = 0; // 0: not made yet
        glm::mat4 matrix{1.0f};
        // Its inverse, made when first asked for and good while inverseGeneration is the matrix's.
        uint64_t inverseGeneration = 0;
        glm::mat4 inverse{1.0f};
    };
    const glm::mat4& WorldMatrix() const;

    GameObject& owner_;
    mutable WorldCache world_;
};

} // namespace engine
