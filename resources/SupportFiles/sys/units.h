/* Unit types of every numeric quantity.
   Language entries name their unit type by its member name; the position of a member in this
   list is the unit type's number. Keep one member per line, each followed by a comma, and no
   comments inside the braces.
   UNIT_NONE: counts, ratios, coefficients.  UNIT_LENGTH: distances and positions.
   UNIT_SMALL_LENGTH: dimensions of vehicles, humans and parts.  UNIT_VELOCITY: travel speeds.
   UNIT_SMALL_VELOCITY: velocity changes, closing and sliding speeds.
   UNIT_ACCELERATION: shown in g.  UNIT_LINEAR_ACCELERATION: shown per second squared.
   UNIT_ROTATIONAL_SPEED: engine and wheel speeds.  UNIT_SMALL_TIME: pulse and actuation times.
   UNIT_FRICTION: friction coefficients.  UNIT_CRUSH_STIFFNESS_A: force per crush width.
   UNIT_CRUSH_STIFFNESS_B: force per crush width and depth.  UNIT_LINEAR_DENSITY: mass per length.
   UNIT_UNDERSTEER_GRADIENT: steer angle per lateral acceleration.  UNIT_PER_LENGTH: curvature.
   UNIT_PER_SMALL_LENGTH, UNIT_PER_SMALL_AREA: coefficients per unit and per square unit of the
   small length, so that a dialog shows one length unit.
   UNIT_CRUSH_STIFFNESS_A3D .. _D3D: the crush stiffness coefficients A, B (and Kv), C and D per
   unit of height.  UNIT_PRESSURE_RATE: brake pressure apply and release rates.
   UNIT_TORQUE_RATIO: brake torque per unit of line pressure.  UNIT_QUADRATIC_STIFFNESS,
   UNIT_CUBIC_STIFFNESS: the square and cube terms of a contact material's loading curve (force
   per length squared and cubed).  UNIT_BULK_DENSITY, UNIT_SPECIFIC_HEAT, UNIT_CONDUCTION,
   UNIT_CONVECTION, UNIT_CONVECTION_VELOCITY: the thermal properties of brake rotors, drums and
   linings, which the calculation methods take as they are.
   UNIT_TORSIONAL_STIFFNESS_QUADRATIC, _CUBIC: torque per angle squared and cubed (joint springs).
   UNIT_CORNERING_STIFFNESS: a tire's lateral force per angle (cornering and camber stiffness).
   UNIT_IMPULSE: force times time (a collision's impulse). */
enum UnitType {
    UNIT_NONE,
    UNIT_LENGTH,
    UNIT_SMALL_LENGTH,
    UNIT_VELOCITY,
    UNIT_SMALL_VELOCITY,
    UNIT_ACCELERATION,
    UNIT_LINEAR_ACCELERATION,
    UNIT_FORCE,
    UNIT_MASS,
    UNIT_WEIGHT,
    UNIT_PRESSURE,
    UNIT_ANGLE,
    UNIT_ANGULAR_VELOCITY,
    UNIT_ANGULAR_ACCELERATION,
    UNIT_ROTATIONAL_SPEED,
    UNIT_LINEAR_STIFFNESS,
    UNIT_TORSIONAL_STIFFNESS,
    UNIT_LINEAR_DAMPING,
    UNIT_TORSIONAL_DAMPING,
    UNIT_INERTIA,
    UNIT_TIME,
    UNIT_SMALL_TIME,
    UNIT_TEMPERATURE,
    UNIT_ENERGY,
    UNIT_POWER,
    UNIT_TORQUE,
    UNIT_AREA,
    UNIT_VOLUME,
    UNIT_DENSITY,
    UNIT_FRICTION,
    UNIT_PERCENT,
    UNIT_FREQUENCY,
    UNIT_CRUSH_STIFFNESS_A,
    UNIT_CRUSH_STIFFNESS_B,
    UNIT_LINEAR_DENSITY,
    UNIT_UNDERSTEER_GRADIENT,
    UNIT_PER_LENGTH,
    UNIT_PER_SMALL_LENGTH,
    UNIT_PER_SMALL_AREA,
    UNIT_CRUSH_STIFFNESS_A3D,
    UNIT_CRUSH_STIFFNESS_B3D,
    UNIT_CRUSH_STIFFNESS_C3D,
    UNIT_CRUSH_STIFFNESS_D3D,
    UNIT_PRESSURE_RATE,
    UNIT_TORQUE_RATIO,
    UNIT_QUADRATIC_STIFFNESS,
    UNIT_CUBIC_STIFFNESS,
    UNIT_BULK_DENSITY,
    UNIT_SPECIFIC_HEAT,
    UNIT_CONDUCTION,
    UNIT_CONVECTION,
    UNIT_CONVECTION_VELOCITY,
    UNIT_TORSIONAL_STIFFNESS_QUADRATIC,
    UNIT_TORSIONAL_STIFFNESS_CUBIC,
    UNIT_CORNERING_STIFFNESS,
    UNIT_IMPULSE,
};
