// Every registered widget, loaded once by the entry so the renderer knows its type strings.
import './telepath/register';
import './weather/register';
import './llm-chat/register';
import './confirmation/register';
import './crew-war-room/register';
import './data-bound/register';
import './dashboard/register';
import './custom-widget/register';
import './docs/register';
import './node-graph/register';
import './pipeline/register';
import './workflow-wizard/register';
import './workflow-node-editor/register';
import './simulation/register';
