#pragma once

namespace Services {

enum class ServiceType { subscription, video };

} // namespace Services
