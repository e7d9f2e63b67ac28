// Every registered widget, loaded once by the entry so the renderer knows its type strings.
import './telepath/register';
import './weather/register';
import './llm-chat/register';
