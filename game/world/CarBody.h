#pragma once
// Builds a car's look around its object at scene load: body, cabin with dark glass,
// bumpers, four wheels, head and tail lights, and for a police car the light bar. The
// car's origin is the centre of its body, about 0.95 above the road when the car stands
// on its wheels. A vehicle kit controller on the same object gets the wheels to turn and
// steer. A wreck is the burnt-out shell: charred, glass gone, lights dark.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

enum class CarStyle { Sedan, Van, Police, Wreck };

class CarBody : public Component {
public:
    static void describe(Type<CarBody>& t);

    CarStyle style = CarStyle::Sedan;
    Color paint{0.6f, 0.08f, 0.08f, 1};
    bool headlightBeams = false;  // real spot lights ahead (drivable cars); otherwise a glow only

    void Awake() override;

private:
    Object* part(const std::string& name, Object* parent, const Vec3& at, const Vec3& size, const std::string& mesh,
                 const Color& color);
    void buildWheels();
    void buildLights(float halfLength, float lampHeight);
};

}  // namespace zn

ZN_ENUM(zn::CarStyle, "Sedan", "Van", "Police", "Wreck")
