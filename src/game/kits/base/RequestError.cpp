/*
 * Gives the text forms of a request status and of a whole RequestError.
 */
#include "game/kits/base/RequestError.h"

namespace pellora {

const char* ToString(RequestErrorStatus status) {
  switch (status) {
    case RequestErrorStatus::None:
      return "None";
    case RequestErrorStatus::HttpError:
      return "HttpError";
    case RequestErrorStatus::NetworkError:
      return "NetworkError";
    case RequestErrorStatus::TimeOut:
      return "TimeOut";
    case RequestErrorStatus::NoInternetConnection:
      return "NoInternetConnection";
    case RequestErrorStatus::Canceled:
      return "Canceled";
  }
  // Reached by a value that matches no case, such as one cast from an integer.
  return "Unknown";
}

std::string RequestError::ToString() const {
  std::string text = "Request error :\nstatus : ";
  // Qualified because the member ToString hides the free function inside this class.
  text += pellora::ToString(errorStatus);
  text += "\nhttpError : ";
  text += std::to_string(httpError);
  text += "\ndetail : ";
  text += detail;
  text += "\nserver detail : ";
  // A missing body and an empty one print alike.
  text += serverDetail.value_or(std::string());
  return text;
}

}  // namespace pellora
